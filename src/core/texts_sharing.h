#pragma once
// User-visible texts of the Sharing window and of the faces the window runs.

#include <QString>

namespace ridadu::texts {

inline const QString ShowSharing = QStringLiteral("Sharing…");
inline const QString SharingCaption = QStringLiteral("Sharing");
inline const QString SharingVideohub = QStringLiteral("Videohub protocol");
inline const QString SharingVideohubOn = QStringLiteral("Serve Videohub panels");
inline const QString SharingAddress = QStringLiteral("Address:");
inline const QString SharingPort = QStringLiteral("Port:");
inline const QString SharingAllowed = QStringLiteral("Allowed clients:");
inline const QString SharingAllowedHint =
    QStringLiteral("Any address, or e.g. 192.168.1.0/24, 10.0.0.7");
inline const QString SharingNoPassword =
    QStringLiteral("The Videohub protocol has no password: anyone who reaches the port can "
                   "route. Limit the clients or keep the address 127.0.0.1.");
inline const QString SharingMqtt = QStringLiteral("MQTT broker");
inline const QString SharingMqttOn = QStringLiteral("Publish on an MQTT broker");
inline const QString SharingMqttUrl = QStringLiteral("Broker URL:");
inline const QString SharingMqttUrlHint = QStringLiteral("mqtt://[user@]host[:port]");
inline const QString SharingPasswordFile = QStringLiteral("Password file:");
inline const QString SharingPasswordFileHint =
    QStringLiteral("A file whose first line is the password");
inline const QString SharingBrowse = QStringLiteral("Browse…");
inline const QString SharingBrowseCaption = QStringLiteral("Broker password file");
inline const QString SharingMqttId = QStringLiteral("Switcher id:");
inline const QString SharingMqttIdHint = QStringLiteral("Made from this computer's name");
inline const QString SharingTopicPrefix = QStringLiteral("Topic prefix:");
inline const QString SharingTopicPrefixHint = QStringLiteral("ridadu8r8/<switcher id>");
inline const QString SharingDiscoveryPrefix = QStringLiteral("Discovery prefix:");
inline const QString SharingDiscoveryPrefixHint =
    QStringLiteral("homeassistant (\"off\": no discovery)");
inline const QString SharingApply = QStringLiteral("Apply");
inline const QString SharingClose = QStringLiteral("Close");
inline const QString SharingStatus = QStringLiteral("Status");
inline const QString SharingAllRunning = QStringLiteral("Nothing is wrong with what is shared.");

// Field checks: nothing is applied while one fails.
inline const QString SharingBadAddress =
    QStringLiteral("\"%1\" is not an IP address to listen on, such as 127.0.0.1 or 0.0.0.0.");
inline const QString SharingBadAllowed =
    QStringLiteral("\"%1\" is not an address or ADDRESS/PREFIX, such as 192.168.1.0/24.");
inline const QString SharingNoUrl =
    QStringLiteral("Give the broker's URL, such as mqtt://broker.local.");
inline const QString SharingRefusedTitle = QStringLiteral("Sharing");

// What the faces report.
inline const QString SharingVideohubFailed =
    QStringLiteral("The Videohub protocol cannot be served on %1 port %2: %3");
inline const QString SharingMqttRefused = QStringLiteral("The MQTT settings were not used: %1");
inline const QString SharingMqttProblem = QStringLiteral("MQTT: %1");
inline const QString MqttNeedsLibrary =
    QStringLiteral("MQTT needs libmosquitto (Debian package libmosquitto1): %1");

} // namespace ridadu::texts
