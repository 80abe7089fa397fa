#pragma once
// Turns reconnecting after a lost connection off in the stored settings for as
// long as it lives, for tests of what the user does by hand after a loss. Make
// it before the main window, which reads the setting when it starts.

#include "core/system_ports.h"

namespace ridadu::test {

class AutoReconnectOff {
public:
    AutoReconnectOff() { SystemPorts().table().setAutoReconnect(false); }
    ~AutoReconnectOff() { SystemPorts().table().setAutoReconnect(true); }
    AutoReconnectOff(const AutoReconnectOff &) = delete;
    AutoReconnectOff &operator=(const AutoReconnectOff &) = delete;
};

} // namespace ridadu::test
