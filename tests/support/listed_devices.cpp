/*
 * Turns test specs into SerialDevice entries and feeds them to a PortTable that uses a private
 * settings file.
 */
#include "support/listed_devices.h"

#include "support/com_port_mapping.h"

namespace ridadu::test {

// Example: "/dev/ttyACM1>x" gives path /dev/ttyACM1, by-id path /dev/serial/by-id/x and adapter
// true; text after a second '>' is ignored.
SerialDevice deviceFrom(const QString &spec)
{
    SerialDevice device;
    const QStringList parts = spec.split(u'>');
    device.path = parts[0];
    if (parts.size() > 1)
        device.byIdPath = QStringLiteral("/dev/serial/by-id/") + parts[1];
    device.adapter =
        device.path.contains(QLatin1String("USB")) || device.path.contains(QLatin1String("ACM"));
    return device;
}

ListedPorts::ListedPorts()
    : settings(dir.filePath(QStringLiteral("ports.ini")), QSettings::IniFormat)
{
    ComPortMapping::clearAll();
}

void ListedPorts::plug(const QStringList &specs)
{
    // Cleared first, so each call replaces the listing instead of adding to it.
    devices.list.clear();
    for (const QString &spec : specs)
        devices.list.append(deviceFrom(spec));
    table.refresh();
}

} // namespace ridadu::test
