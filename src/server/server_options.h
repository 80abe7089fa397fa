#pragma once
// ridadu-server's options: the command line, over an INI file of the same
// keys (port, videohub, allow, name, log, keep-in-step, and the mqtt ones). The file is --config
// FILE, else
// ~/.config/ridadu8r8/server.conf, else /etc/ridadu8r8/server.conf, when they
// exist. A group named for the port ([COM2]) overrides the keys above it, so
// one file serves several switchers.

#include "control/mqtt_settings.h"
#include "control/videohub_server.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

namespace ridadu {

struct ListenAddress {
    QHostAddress address;
    quint16 port = 0;
};
// "9990" (on 127.0.0.1), "0.0.0.0:9990", "[::]:9990".
std::optional<ListenAddress> parseListenAddress(const QString &text, QString *reason);

struct ServerOptions {
    QString port = QStringLiteral("COM1"); // COMn, a device path or tcp://HOST:PORT
    std::optional<ListenAddress> videohub; // off when empty
    QList<AllowedSubnet> allowed;          // empty: any address
    QString name;                          // the Videohub friendly name
    QString logPath;                       // the traffic log, when given
    std::optional<MqttSettings> mqtt;      // off when no broker is given
    int keepInStepSeconds = 10;            // ask a quiet line for the routing; 0: never
};

struct ServerOptionsParse {
    std::optional<ServerOptions> options;
    int exitCode = 0; // 0 with no options: --help was answered
    QString message;  // the help, or why the options were refused
};

ServerOptionsParse parseServerOptions(const QStringList &arguments);

// The MQTT id of a switcher no id was given for: this machine's name and the
// port, readable in a topic and the same at every start.
QString defaultMqttId(const QString &port);

// Where the user's and the system's config files are looked for.
QString userConfigPath();
inline const QString SystemConfigPath = QStringLiteral("/etc/ridadu8r8/server.conf");

} // namespace ridadu
