#pragma once
// Which program holds a serial device, so a refused open can name it instead
// of the system's "busy". Looked for first in the lock file a Qt serial port
// leaves in the lock folders (readable by every user, so a service running as
// another user is found too), then among the open files under /proc that this
// user may read.

#include <QString>

#include <optional>

namespace ridadu {

struct PortHolder {
    qint64 processId = 0;
    QString program; // its command name, as ps shows it
};

std::optional<PortHolder> findPortHolder(const QString &devicePath);

// What to tell a user whose open was refused as busy: who holds the port and
// how to reach the switcher anyway, or the plain hint when nobody was found.
QString busyHint(const std::optional<PortHolder> &holder);

} // namespace ridadu
