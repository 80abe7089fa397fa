#pragma once
// The serial devices the system reports, behind a small seam so the port
// table's rules can be tested with any list of devices.

#include <QList>
#include <QString>

namespace ridadu {

// Where udev keeps a link for each adapter, named by its maker and serial number.
inline const QString SerialByIdFolder = QStringLiteral("/dev/serial/by-id");

// The by-id link that leads to devicePath, empty when there is none. Reads
// that folder only, so it is cheap beside listing the devices.
QString byIdNameOf(const QString &devicePath);

struct SerialDevice {
    QString path;     // /dev/ttyUSB0
    QString byIdPath; // /dev/serial/by-id/usb-FTDI_..., empty when udev gives none
    QString description;
    QString manufacturer;
    QString serialNumber;
    bool adapter = false; // USB or ACM, as opposed to a built-in UART

    // What the device is remembered by: its by-id path where it has one.
    QString key() const { return byIdPath.isEmpty() ? path : byIdPath; }
    bool isNamedBy(const QString &value) const
    {
        return !value.isEmpty() && (value == path || value == byIdPath);
    }
};

class SerialDeviceSource {
public:
    virtual ~SerialDeviceSource() = default;
    virtual QList<SerialDevice> devices() const = 0;
};

// The machine's devices, as QSerialPortInfo lists them, with their by-id names.
class SystemSerialDevices : public SerialDeviceSource {
public:
    QList<SerialDevice> devices() const override;
};

} // namespace ridadu
