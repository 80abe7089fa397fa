/*
 * Records what identifies a device just opened: a by-id name when one is known or the path itself
 * is one, otherwise a stamp of the symbolic link at the path, so a later look can tell the same
 * device from another.
 */
#include "session/device_identity.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace ridadu {

std::optional<LinkStamp> stampLink(const QString &path)
{
    struct stat info {};
    // lstat examines the link itself rather than its target; a missing path or one that is no link
    // yields nothing.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISLNK(info.st_mode))
        return std::nullopt;
    LinkStamp stamp;
    stamp.target = QFileInfo(path).symLinkTarget();
    stamp.inode = quint64(info.st_ino);
    stamp.changedSeconds = qint64(info.st_ctim.tv_sec);
    stamp.changedNanoseconds = qint64(info.st_ctim.tv_nsec);
    return stamp;
}

DeviceIdentity identifyDevice(const QString &path, const QString &byIdPath)
{
    DeviceIdentity identity;
    identity.path = path;
    identity.byIdPath = byIdPath;
    // A by-id name opened directly is that name: it names the adapter.
    if (identity.byIdPath.isEmpty() && path.startsWith(QLatin1String("/dev/serial/by-id/")))
        identity.byIdPath = path;
    if (identity.byIdPath.isEmpty())
        identity.link = stampLink(path);
    return identity;
}

} // namespace ridadu
