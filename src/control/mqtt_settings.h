#pragma once
// Where the MQTT face finds its broker and how it names itself there, built
// from what a user wrote (--mqtt URL, the INI file, the Sharing window). The
// password only ever comes from a file, so it never stands on a command line,
// and no message made here contains it.

#include <QString>

#include <optional>

namespace ridadu {

// mqtt://[USER@]HOST[:PORT] or mqtts://[USER@]HOST[:PORT]
struct MqttUrl {
    bool tls = false;
    QString host; // without the brackets of an IPv6 literal
    quint16 port = 0;
    QString user;
};
std::optional<MqttUrl> parseMqttUrl(const QString &url, QString *reason);

// The file's first line. Refuses an unreadable, empty or oversized file.
std::optional<QString> readPasswordFile(const QString &path, QString *reason);

// What a user wrote; empty fields take their defaults.
struct MqttOptions {
    QString url;
    QString passwordFile;
    QString caFile;          // mqtts only; without it the system's authorities are trusted
    QString switcherId;      // stable per switcher: letters, digits, '-' and '_'
    QString deviceName;      // how Home Assistant names the switcher
    QString topicPrefix;     // default ridadu8r8/<id>
    QString discoveryPrefix; // default homeassistant; "off" sends no discovery
};

struct MqttSettings {
    MqttUrl broker;
    QString password; // empty: none
    QString caFile;
    QString switcherId;
    QString deviceName;
    QString topicPrefix;
    QString discoveryPrefix; // empty: no discovery
};

inline const QString DefaultDiscoveryPrefix = QStringLiteral("homeassistant");

std::optional<MqttSettings> mqttSettings(const MqttOptions &options, QString *reason);

// An id that is safe inside a topic and a Home Assistant unique_id, made from
// anything (a host name and a port name): lower case, runs of other characters
// become one '-'.
QString topicSafeId(const QString &text);

} // namespace ridadu
