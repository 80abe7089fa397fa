/*
 * Turns one traffic entry into text: local wall-clock time, seconds on the monotonic clock,
 * direction word, spaced hex bytes and meaning. The plain line joins these with two spaces and
 * leaves the meaning as it is. The CSV line joins them with commas and quotes only the meaning,
 * the one field that may hold commas, quotes or line breaks.
 */
#include "session/traffic_text.h"

#include "core/hex_text.h"

#include <QDateTime>

namespace ridadu {

namespace {
// Doubles quotes and quotes the field when it holds a separator, a quote or a
// line break, so any meaning survives a spreadsheet.
QString csvField(const QString &field)
{
    // A field with none of these characters is returned unchanged, so most meanings pass through
    // unquoted.
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') &&
        !field.contains(u'\r'))
        return field;
    QString quoted = field;
    // Each quote is doubled before the whole field is wrapped: say "hi" becomes "say ""hi""".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}
} // namespace

QString trafficWallClock(const TrafficEntry &entry)
{
    // fromMSecsSinceEpoch yields local time, so the same entry prints differently in another time
    // zone.
    return QDateTime::fromMSecsSinceEpoch(entry.wallClockMs)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString trafficMonotonic(const TrafficEntry &entry)
{
    // Nanoseconds to seconds, rounded to microseconds: 12345678901 ns gives "12.345679".
    return QString::number(double(entry.monotonicNs) / 1e9, 'f', 6);
}

QString trafficDirectionText(TrafficDirection direction)
{
    switch (direction) {
    case TrafficDirection::Sent:
        return QStringLiteral("sent");
    case TrafficDirection::Received:
        return QStringLiteral("received");
    case TrafficDirection::Dropped:
        return QStringLiteral("dropped");
    case TrafficDirection::Note:
        return QStringLiteral("note");
    }
    // Reached only for a value that is none of the four named directions; it yields an empty
    // field.
    return {};
}

QString trafficTextLine(const TrafficEntry &entry)
{
    static const QString Gap = QStringLiteral("  ");
    return trafficWallClock(entry) + Gap + trafficMonotonic(entry) + Gap +
           trafficDirectionText(entry.direction) + Gap + spacedHex(entry.bytes) + Gap +
           entry.meaning;
}

QString trafficCsvHeader()
{
    return QStringLiteral("time,seconds,direction,bytes,meaning");
}

QString trafficCsvLine(const TrafficEntry &entry)
{
    return trafficWallClock(entry) + u',' + trafficMonotonic(entry) + u',' +
           trafficDirectionText(entry.direction) + u',' + spacedHex(entry.bytes) + u',' +
           csvField(entry.meaning);
}

} // namespace ridadu
