#pragma once
// What tells the device a session had open apart from another that later takes
// its path: a pseudo-terminal number or a ttyUSB name is handed to whatever
// comes next, so a path alone never says the same device is back.

#include <QString>

#include <optional>

namespace ridadu {

// A symbolic link as it was at one moment: replaced or re-pointed, it differs.
struct LinkStamp {
    QString target;
    quint64 inode = 0;
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;
    bool operator==(const LinkStamp &) const = default;
};

// The link at path as it is now; nothing when path is no symbolic link.
std::optional<LinkStamp> stampLink(const QString &path);

struct DeviceIdentity {
    QString path;     // what was opened
    QString byIdPath; // the adapter's /dev/serial/by-id name, when it has one
    // When path is a symbolic link (a simulator's --link): that link when the
    // device was opened. Whoever makes it anew means a new device behind it.
    std::optional<LinkStamp> link;

    // Only a by-id name or a link says when the same device is back.
    bool canTellItIsBack() const { return !byIdPath.isEmpty() || link.has_value(); }
};

// The identity of a device just opened at path; byIdPath as the port table knows it.
DeviceIdentity identifyDevice(const QString &path, const QString &byIdPath);

} // namespace ridadu
