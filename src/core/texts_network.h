#pragma once
// User-visible texts of the network windows, exactly as the switcher's software shows them.

#include <QString>

namespace ridadu::texts {

// Set IP window
inline const QString SetIpCaption = QStringLiteral("Set IP");
inline const QString AutomaticIp = QStringLiteral("Automatically obtain IP address");
inline const QString StaticIp = QStringLiteral("Set static IP address");
inline const QString IpAddressLabel = QStringLiteral("IP address:");
inline const QString SetIpOk = QStringLiteral("OK");
inline const QString SetIpCancel = QStringLiteral("Cancel");

inline const QString IpFieldSeparator = QStringLiteral(".");
// Our own addition: what assistive technology calls each of the four fields.
inline const QString IpFieldName = QStringLiteral("%1 part %2 of 4");

} // namespace ridadu::texts
