/*
 * Lists the system's serial ports and pairs each with its udev by-id link. byIdNames maps each
 * link's resolved target to the link's own path. byIdNameOf and devices both look a device up in
 * that map by its canonical path, and devices also marks USB and ACM adapters.
 */
#include "core/serial_devices.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSerialPortInfo>

namespace ridadu {

namespace {
// Device path -> its /dev/serial/by-id link.
QHash<QString, QString> byIdNames()
{
    QHash<QString, QString> names;
    // QDir::System is needed to list links whose targets are device nodes rather than regular
    // files.
    const QFileInfoList links = QDir(SerialByIdFolder).entryInfoList(QDir::System | QDir::Files);
    for (const QFileInfo &link : links) {
        const QString target = link.canonicalFilePath();
        // canonicalFilePath is empty when a link's target does not exist, so dangling links are
        // left out.
        if (!target.isEmpty())
            names.insert(target, link.absoluteFilePath());
    }
    return names;
}

bool isAdapter(const QSerialPortInfo &info)
{
    const QString name = info.portName();
    // A vendor id, which only a USB device reports, or a ttyUSB or ttyACM name counts as an
    // adapter.
    return info.hasVendorIdentifier() || name.startsWith(QLatin1String("ttyUSB")) ||
           name.startsWith(QLatin1String("ttyACM"));
}
} // namespace

QString byIdNameOf(const QString &devicePath)
{
    // Resolving first lets a path given through any symlink, a by-id link included, still find its
    // entry.
    return byIdNames().value(QFileInfo(devicePath).canonicalFilePath());
}

QList<SerialDevice> SystemSerialDevices::devices() const
{
    const QHash<QString, QString> byId = byIdNames();
    QList<SerialDevice> list;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        SerialDevice device;
        device.path = info.systemLocation();
        device.byIdPath = byId.value(QFileInfo(device.path).canonicalFilePath());
        device.description = info.description();
        device.manufacturer = info.manufacturer();
        device.serialNumber = info.serialNumber();
        device.adapter = isAdapter(info);
        list.append(device);
    }
    return list;
}

} // namespace ridadu
