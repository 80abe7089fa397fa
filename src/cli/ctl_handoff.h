#pragma once
// Hands a command to a running window that holds the port, over its control
// socket, so the client never fights the window for the device.

#include "session/control_command.h"

#include <optional>

namespace ridadu {

// The window's result; nothing when no window listens or it does not hold
// command.port (then the client opens the port itself).
std::optional<ControlResult> handToWindow(const ControlCommand &command);

} // namespace ridadu
