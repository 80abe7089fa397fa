#pragma once
// The port table of this user on this machine: the stored settings of
// ridadu8r8 and the devices QSerialPortInfo lists.

#include "core/port_table.h"
#include "core/serial_devices.h"

#include <QSettings>

namespace ridadu {

class SystemPorts {
public:
    SystemPorts();
    SystemPorts(const SystemPorts &) = delete;
    SystemPorts &operator=(const SystemPorts &) = delete;

    PortTable &table() { return table_; }

private:
    QSettings settings_;
    SystemSerialDevices devices_;
    PortTable table_;
};

} // namespace ridadu
