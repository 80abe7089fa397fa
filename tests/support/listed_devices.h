#pragma once
// Serial devices as a test lists them, in place of the machine's own, with a
// settings file of the test's own: a port table nobody else sees.
//   ListedPorts ports;
//   ports.plug({"/dev/ttyUSB0>usb-FTDI_A1", "/dev/ttyS0"});   // "path" or "path>by-id name"
//   ports.table.resolve(1);                                  // "/dev/ttyUSB0"
// Paths with USB or ACM in them are adapters.

#include "core/port_table.h"
#include "core/serial_devices.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

namespace ridadu::test {

class ListedDevices : public SerialDeviceSource {
public:
    QList<SerialDevice> devices() const override { return list; }
    QList<SerialDevice> list;
};

SerialDevice deviceFrom(const QString &spec);

struct ListedPorts {
    ListedPorts();
    // Lists exactly these devices and lets the table number them.
    void plug(const QStringList &specs);

    QTemporaryDir dir;
    QSettings settings;
    ListedDevices devices;
    PortTable table{settings, devices};
};

} // namespace ridadu::test
