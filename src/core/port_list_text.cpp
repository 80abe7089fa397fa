/*
 * Turns a PortTable's assignments, and the devices of its last refresh, into text. Nothing here
 * refreshes the table, so the device facts shown are those from whenever it was last listed.
 * portListText writes one line for each number that numbersInUse returns, and takes each
 * description from descriptionOf.
 */
#include "core/port_list_text.h"

#include "core/port_table.h"
#include "core/tcp_address.h"
#include "core/texts_ports.h"

#include <QStringList>

#include <utility>

namespace ridadu {

namespace {
QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// The cases are checked in order. A tcp address is a network server. With no listed device, the
// text depends on whether anything is assigned. Otherwise the description and maker are joined,
// and a maker equal to the description appears only once.
QString descriptionOf(const PortTable &table, int portNumber)
{
    const QString device = table.resolve(portNumber);
    if (looksLikeTcpAddress(device))
        return texts::NetworkServer;
    const auto present = table.presentDevice(portNumber);
    if (!present)
        return table.assignment(portNumber).isEmpty() ? texts::NoDeviceListed : texts::NotPresent;
    QStringList parts;
    for (const QString &part : {present->description, present->manufacturer}) {
        if (!part.isEmpty() && !parts.contains(part))
            parts << part;
    }
    return orDash(parts.join(QStringLiteral(", ")));
}
} // namespace

QString portListText(const PortTable &table)
{
    QStringList lines{QStringLiteral("COM\tdevice\tby-id\tdescription")};
    for (int n : table.numbersInUse()) {
        const auto present = table.presentDevice(n);
        QString byId = present ? present->byIdPath : QString();
        const QString value = table.assignment(n);
        // An unplugged adapter still shows its by-id name when its stored value is that by-id
        // path.
        if (byId.isEmpty() && value.startsWith(QLatin1String("/dev/serial/by-id/")))
            byId = value;
        lines << QStringLiteral("COM%1\t%2\t%3\t%4")
                     .arg(n)
                     .arg(table.resolve(n), orDash(byId), descriptionOf(table, n));
    }
    // The trailing newline ends the last line like every other.
    return lines.join(u'\n') + u'\n';
}

QString portDescription(const PortTable &table, int portNumber)
{
    QStringList lines{table.resolve(portNumber)};
    if (const auto device = table.presentDevice(portNumber)) {
        // Only the last part of the path is kept, e.g. usb-X-if00 from
        // /dev/serial/by-id/usb-X-if00. An empty byIdPath stays empty and is skipped below.
        const QString byIdName = device->byIdPath.section(u'/', -1);
        const std::pair<QString, QString> facts[] = {
            {texts::ByIdLabel, byIdName},
            {texts::MakerLabel, device->manufacturer},
            {texts::ProductLabel, device->description},
            {texts::SerialNumberLabel, device->serialNumber}};
        for (const auto &[label, value] : facts) {
            if (!value.isEmpty())
                lines << label + QStringLiteral(": ") + value;
        }
    }
    return lines.join(u'\n');
}

} // namespace ridadu
