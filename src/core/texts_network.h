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

// IP address entry: error 102, "Ip 地址格式错误" CR LF "正确的格式应该为: 255.255.255.255"
inline const QString IpFormatError =
    QStringLiteral("Ip \u5730\u5740\u683C\u5F0F\u9519\u8BEF\r\n"
                   "\u6B63\u786E\u7684\u683C\u5F0F\u5E94\u8BE5\u4E3A: 255.255.255.255");
inline const QString IpFieldSeparator = QStringLiteral(".");
// Our own addition: what assistive technology calls each of the four fields.
inline const QString IpFieldName = QStringLiteral("%1 part %2 of 4");

} // namespace ridadu::texts
