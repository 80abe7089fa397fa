#pragma once
// One traffic entry as a line of text: the same line in the --log file, in a
// saved plain-text log and, split into fields, in a saved CSV file.

#include "session/traffic_log.h"

#include <QString>

namespace ridadu {

// "2026-12-13 03:50:01.123" in local time.
QString trafficWallClock(const TrafficEntry &entry);
// "12.345678": seconds since the log began.
QString trafficMonotonic(const TrafficEntry &entry);
// "sent", "received" or "dropped".
QString trafficDirectionText(TrafficDirection direction);

// The fields joined by two spaces, no line end.
QString trafficTextLine(const TrafficEntry &entry);
QString trafficCsvHeader();
QString trafficCsvLine(const TrafficEntry &entry);

} // namespace ridadu
