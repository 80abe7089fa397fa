#pragma once
// Hands a command to a running window that holds the port, over its control
// socket, so the client never fights the window for the device.

#include "control/control_command.h"

#include <functional>
#include <optional>

namespace ridadu {

// The window's result; nothing when no window listens or it does not hold
// command.port (then the client opens the port itself). A socket served by
// another user is refused (exit 3) and told nothing.
std::optional<ControlResult> handToWindow(const ControlCommand &command);

// Monitor through the window that holds command.port: prints its traffic
// until the window goes; warn gets why a socket was refused. Nothing when no
// window holds the port.
std::optional<int> monitorThroughWindow(const ControlCommand &command,
                                        const std::function<void(const QString &)> &print,
                                        const std::function<void(const QString &)> &warn);

} // namespace ridadu
