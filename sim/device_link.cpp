/*
 * Creates a symbolic link at a chosen path and removes it later. On success, create records both
 * the link path and its target. remove deletes the link only while it still reads back as that
 * target, then clears the path so later calls do nothing.
 */
#include "sim/device_link.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ridadu::sim {

namespace {

// Gives an empty string when readlink fails; readlink adds no terminator, so only the n bytes it
// returns are used.
QString linkTarget(const QByteArray &path)
{
    char buffer[4096];
    const ssize_t n = readlink(path.constData(), buffer, sizeof buffer);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, n));
}

} // namespace

bool DeviceLink::create(const QString &linkPath, const QString &target, QString *error)
{
    const QByteArray path = QFile::encodeName(linkPath);
    struct stat st {};
    // lstat rather than stat, so a dangling symlink still counts as a link and gets replaced.
    if (lstat(path.constData(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            *error = QStringLiteral("%1 exists and is not a symbolic link; not replacing it")
                         .arg(linkPath);
            return false;
        }
        // ENOENT is tolerated because the link may vanish between lstat and unlink.
        if (unlink(path.constData()) != 0 && errno != ENOENT) {
            *error = QStringLiteral("cannot replace %1: %2").arg(linkPath, strerror(errno));
            return false;
        }
    }
    if (symlink(QFile::encodeName(target).constData(), path.constData()) != 0) {
        *error = QStringLiteral("cannot create %1: %2").arg(linkPath, strerror(errno));
        return false;
    }
    linkPath_ = linkPath;
    target_ = target;
    return true;
}

void DeviceLink::remove()
{
    if (linkPath_.isEmpty())
        return;
    const QByteArray path = QFile::encodeName(linkPath_);
    // A link repointed elsewhere since create is left in place.
    if (linkTarget(path) == target_)
        unlink(path.constData());
    linkPath_.clear();
}

} // namespace ridadu::sim
