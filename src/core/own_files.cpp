/*
 * Checks with lstat and realpath that the folders and files this user writes cannot be swapped or
 * redirected by another local user. makePrivateFolder first makes any missing parent by calling
 * itself, then checks every folder from the parent up to the root. It then makes the target with
 * mode 0700 and checks whatever entry is there, whether this call made it or not. isOwnFolder and
 * mayReplaceFile each look at a single entry without following a link.
 */
#include "core/own_files.h"

#include "core/texts_local.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ridadu {

namespace {
// Owner read, write and search only. An existing folder must show exactly this mode as well.
constexpr mode_t PrivateMode = S_IRWXU;

bool ownedByUserOrRoot(const struct stat &st)
{
    // Root is accepted because system folders such as / and /tmp belong to root.
    return st.st_uid == getuid() || st.st_uid == 0;
}

// Another user could rename or replace what lies in a folder they may write
// to, unless the sticky bit keeps each entry to its owner.
bool othersMaySwapEntries(const struct stat &st)
{
    // For example, /tmp at 1777 is writable by others but sticky, so this gives false, while a
    // folder at 0777 gives true.
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0;
}

bool ancestorsAreSafe(const QString &folder, QString *reason)
{
    // realpath resolves every link in the parent path, so the walk below stats the folders the
    // target really lies in. It fails when the parent does not exist.
    char resolved[PATH_MAX];
    const QByteArray parent = QFile::encodeName(QFileInfo(folder).absolutePath());
    if (!realpath(parent.constData(), resolved)) {
        *reason = texts::FolderUnusable.arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    QString above = QFile::decodeName(resolved);
    for (;;) {
        struct stat st {};
        if (lstat(QFile::encodeName(above).constData(), &st) != 0 || !ownedByUserOrRoot(st) ||
            othersMaySwapEntries(st)) {
            *reason = texts::FolderOthersMayChange.arg(folder, above);
            return false;
        }
        // The walk ends at the root, because the absolutePath of any folder directly under / is
        // "/".
        if (above == u"/")
            return true;
        above = QFileInfo(above).absolutePath();
    }
}
} // namespace

bool isOwnFolder(const QString &path)
{
    // lstat does not follow links, so a link to a folder fails S_ISDIR here.
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == getuid();
}

bool makePrivateFolder(const QString &path, QString *reason)
{
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString parent = QFileInfo(folder).absolutePath();
    // Missing parents are made outermost first. The parent != folder test stops the recursion at
    // /.
    if (parent != folder && !QFileInfo::exists(parent) && !makePrivateFolder(parent, reason))
        return false;
    if (!ancestorsAreSafe(folder, reason))
        return false;
    const QByteArray name = QFile::encodeName(folder);
    // EEXIST is accepted, so an existing entry goes through the same checks below as a folder just
    // made.
    if (mkdir(name.constData(), PrivateMode) != 0 && errno != EEXIST) {
        *reason = texts::FolderUnusable.arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat st {};
    // lstat rather than stat, so a link planted under this name is refused instead of followed.
    if (lstat(name.constData(), &st) != 0 || S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        *reason = texts::FolderNotReal.arg(folder);
        return false;
    }
    if (st.st_uid != getuid()) {
        *reason = texts::FolderOfAnotherUser.arg(folder).arg(st.st_uid);
        return false;
    }
    // Masking with 07777 keeps the setuid, setgid and sticky bits, so a folder at 2700 fails even
    // though its owner bits match. The mode is reported as four octal digits.
    if ((st.st_mode & 07777) != PrivateMode) {
        *reason =
            texts::FolderNotPrivate.arg(folder).arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
        return false;
    }
    return true;
}

bool mayReplaceFile(const QString &path, QString *reason)
{
    struct stat st {};
    // A missing path may be created, so ENOENT gives true. Any other lstat failure gives false and
    // leaves reason untouched.
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT;
    if (S_ISLNK(st.st_mode)) {
        *reason = texts::FileIsLink.arg(path);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *reason = texts::FileNotRegular.arg(path);
        return false;
    }
    if (st.st_uid != getuid()) {
        *reason = texts::FileOfAnotherUser.arg(path).arg(st.st_uid);
        return false;
    }
    return true;
}

} // namespace ridadu
