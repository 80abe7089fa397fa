/*
 * Builds ServerOptions from the command line and an optional INI file: a value given on the
 * command line replaces the file's, and a file value may sit in a group named after the COMn port.
 * Each value is checked as it is read. The first bad one ends the parse with exit code 2 and its
 * reason, and help and version end it with exit code 0 and the text to print. The port is settled
 * before any other key because the grouped lookups depend on it.
 */
#include "server/server_options.h"

#include "control/videohub_protocol.h"
#include "core/tcp_address.h"
#include "session/keep_in_step.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

namespace ridadu {

namespace {
// The exit code of every refused parse; help and version use 0.
constexpr int UsageError = 2;

// Each name is both the long option and the INI key, so valuesOf reads either with one key and
// messages can quote it as --name.
const QString PortKey = QStringLiteral("port");
const QString VideohubKey = QStringLiteral("videohub");
const QString AllowKey = QStringLiteral("allow");
const QString NameKey = QStringLiteral("name");
const QString LogKey = QStringLiteral("log");
const QString ConfigKey = QStringLiteral("config");
const QString MqttKey = QStringLiteral("mqtt");
const QString MqttPasswordFileKey = QStringLiteral("mqtt-password-file");
const QString MqttCaFileKey = QStringLiteral("mqtt-ca-file");
const QString MqttIdKey = QStringLiteral("mqtt-id");
const QString MqttPrefixKey = QStringLiteral("mqtt-prefix");
const QString MqttDiscoveryKey = QStringLiteral("mqtt-discovery");
const QString KeepInStepKey = QStringLiteral("keep-in-step");

ServerOptionsParse refused(const QString &why)
{
    return ServerOptionsParse{std::nullopt, UsageError, why};
}

// The settings of one file: its top keys, then the port's group over them.
class ConfigFile {
public:
    explicit ConfigFile(const QString &path) : settings_(path, QSettings::IniFormat) {}
    QSettings::Status status() const { return settings_.status(); }

    QStringList values(const QString &port, const QString &key) const
    {
        static const QRegularExpression com(QStringLiteral("^COM[0-9]{1,3}$"),
                                            QRegularExpression::CaseInsensitiveOption);
        const QString grouped = port.toUpper() + u'/' + key;
        const QString chosen =
            com.match(port).hasMatch() && settings_.contains(grouped) ? grouped : key;
        const QVariant value = settings_.value(chosen);
        // "a, b" is read by QSettings as a list; one value as a string.
        QStringList list = value.toStringList();
        for (QString &item : list)
            item = item.trimmed();
        list.removeAll(QString());
        return list;
    }

private:
    QSettings settings_;
};

// Three outcomes: nullopt with a reason when --config names an unreadable file, a path, or an
// empty string for no file. Without --config the user's file is tried before the system one, and
// each is tested only for being a file.
std::optional<QString> chosenConfig(const QCommandLineParser &parser, QString *reason)
{
    if (parser.isSet(ConfigKey)) {
        const QString path = parser.value(ConfigKey);
        const QFileInfo file(path);
        if (!file.isFile() || !file.isReadable()) {
            *reason = QStringLiteral("cannot read the config file %1").arg(path);
            return std::nullopt;
        }
        return path;
    }
    for (const QString &path : {userConfigPath(), SystemConfigPath})
        if (QFileInfo(path).isFile())
            return path;
    return QString();
}

// The command line's values, else the file's.
QStringList valuesOf(const QCommandLineParser &parser, const ConfigFile *file, const QString &port,
                     const QString &key)
{
    // A command-line option replaces the file's value whole; the two are never merged.
    if (parser.isSet(key))
        return parser.values(key);
    return file ? file->values(port, key) : QStringList();
}

QString valueOf(const QCommandLineParser &parser, const ConfigFile *file, const QString &port,
                const QString &key)
{
    const QStringList values = valuesOf(parser, file, port, key);
    // Repeated values are joined: --name a --name b gives "a,b".
    return values.isEmpty() ? QString() : values.join(u',');
}
// The broker's settings, read now so a wrong one stops the start with its
// reason; the password file is read here and its text goes no further.
std::optional<MqttSettings> mqttOptions(const QCommandLineParser &parser, const ConfigFile *file,
                                        const ServerOptions &options, QString *reason)
{
    MqttOptions mqtt;
    mqtt.url = valueOf(parser, file, options.port, MqttKey);
    mqtt.passwordFile = valueOf(parser, file, options.port, MqttPasswordFileKey);
    mqtt.caFile = valueOf(parser, file, options.port, MqttCaFileKey);
    mqtt.switcherId = valueOf(parser, file, options.port, MqttIdKey);
    mqtt.topicPrefix = valueOf(parser, file, options.port, MqttPrefixKey);
    mqtt.discoveryPrefix = valueOf(parser, file, options.port, MqttDiscoveryKey);
    mqtt.deviceName = options.name;
    // Without --mqtt-id the id falls back to one built from the host name and the port.
    if (mqtt.switcherId.isEmpty())
        mqtt.switcherId = defaultMqttId(options.port);
    return mqttSettings(mqtt, reason);
}
} // namespace

QString defaultMqttId(const QString &port)
{
    // Host "studio" and port "COM3" give topicSafeId("studio-COM3"), so each port on one machine
    // gets its own id.
    return topicSafeId(QSysInfo::machineHostName() + u'-' + port);
}

QString userConfigPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ridadu8r8/server.conf");
}

std::optional<ListenAddress> parseListenAddress(const QString &text, QString *reason)
{
    // Without a colon the whole text is the port and the host stays the loopback address.
    QString host = QStringLiteral("127.0.0.1");
    QString portText = text.trimmed();
    // The split is at the last colon, so "[::1]:9990" gives host "::1" once the brackets are
    // stripped, and ":9990" gives an empty host.
    const qsizetype colon = portText.lastIndexOf(u':');
    if (colon >= 0) {
        host = portText.first(colon);
        portText = portText.mid(colon + 1);
        if (host.startsWith(u'[') && host.endsWith(u']'))
            host = host.mid(1, host.size() - 2);
    }
    bool ok = false;
    const uint port = portText.toUInt(&ok);
    // 0, "70000" and text that is not a number are all refused here.
    if (!ok || port == 0 || port > 65535) {
        *reason = QStringLiteral("'%1' is not [ADDRESS:]PORT with a port of 1 to 65535").arg(text);
        return std::nullopt;
    }
    // Only a literal IP parses; a host name such as "localhost", or an empty host, is null and
    // refused.
    const QHostAddress address(host);
    if (address.isNull()) {
        *reason = QStringLiteral("'%1' is not an IP address to listen on").arg(host);
        return std::nullopt;
    }
    return ListenAddress{address, quint16(port)};
}

ServerOptionsParse parseServerOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Holds one switcher's line with no window and serves it to ridadu-ctl "
                       "and, with --videohub, to Videohub protocol panels."));
    parser.addOptions({
        {PortKey, QStringLiteral("The switcher: COMn, a device path or tcp://HOST:PORT."),
         QStringLiteral("port")},
        {VideohubKey,
         QStringLiteral("Serve the Videohub protocol on [ADDRESS:]PORT (127.0.0.1 unless an "
                        "address is given; the usual port is %1).")
             .arg(videohub::DefaultTcpPort),
         QStringLiteral("address")},
        {AllowKey, QStringLiteral("Serve only Videohub clients from CIDR (may repeat)."),
         QStringLiteral("cidr")},
        {NameKey, QStringLiteral("The name Videohub panels show."), QStringLiteral("text")},
        {LogKey, QStringLiteral("Append the line's traffic to FILE."), QStringLiteral("file")},
        {ConfigKey, QStringLiteral("Read options from this INI file."), QStringLiteral("file")},
        {MqttKey,
         QStringLiteral("Publish the switcher on the MQTT broker at mqtt://[USER@]HOST[:PORT] "
                        "or mqtts://[USER@]HOST[:PORT]."),
         QStringLiteral("url")},
        {MqttPasswordFileKey, QStringLiteral("The broker password is the first line of FILE."),
         QStringLiteral("file")},
        {MqttCaFileKey, QStringLiteral("Trust the broker certificate signed by this CA (mqtts)."),
         QStringLiteral("file")},
        {MqttIdKey,
         QStringLiteral("The switcher's id on the broker (default: host name and port)."),
         QStringLiteral("id")},
        {MqttPrefixKey, QStringLiteral("The topic prefix (default ridadu8r8/ID)."),
         QStringLiteral("topic")},
        {KeepInStepKey,
         QStringLiteral("When the line has been quiet for SECONDS, ask the switcher for its "
                        "routing, so changes made at its front panel reach every client "
                        "(default 10; 0 never asks)."),
         QStringLiteral("seconds")},
        {MqttDiscoveryKey,
         QStringLiteral("The Home Assistant discovery prefix (default homeassistant; off for "
                        "none)."),
         QStringLiteral("prefix")},
    });
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // parse() rather than process(), so an unknown option comes back as a refusal with Qt's error
    // text instead of ending the program here.
    if (!parser.parse(arguments))
        return refused(parser.errorText());
    // Help and version return before any config file is read, so they work even when that file is
    // broken.
    if (parser.isSet(help))
        return ServerOptionsParse{std::nullopt, 0, parser.helpText()};
    // RIDADU_VERSION is joined to the neighbouring literals, so it must expand to a string
    // literal.
    if (parser.isSet(version))
        return ServerOptionsParse{std::nullopt, 0,
                                  QStringLiteral("ridadu-server " RIDADU_VERSION "\n")};
    // Every value comes through an option, so a stray word is refused rather than ignored.
    if (!parser.positionalArguments().isEmpty())
        return refused(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().front()));

    QString reason;
    const auto configPath = chosenConfig(parser, &reason);
    if (!configPath)
        return refused(reason);
    std::optional<ConfigFile> file;
    // An empty path means no file was found; config then stays null and every lookup below sees
    // only the command line.
    if (!configPath->isEmpty()) {
        file.emplace(*configPath);
        // A file that QSettings cannot read as INI stops the start instead of being ignored.
        if (file->status() != QSettings::NoError)
            return refused(QStringLiteral("the config file %1 is not INI text").arg(*configPath));
    }
    const ConfigFile *config = file ? &*file : nullptr;

    ServerOptions options;
    const QString cliPort = parser.value(PortKey);
    // Read with an empty port so only the top-level key counts: a COMn group cannot pick the port,
    // since the port is not known yet.
    const QString filePort = file ? file->values(QString(), PortKey).value(0) : QString();
    // With neither set, options.port keeps the value ServerOptions starts with.
    options.port = !cliPort.isEmpty() ? cliPort : !filePort.isEmpty() ? filePort : options.port;
    if (looksLikeTcpAddress(options.port) && !parseTcpAddress(options.port, &reason))
        return refused(QStringLiteral("--port %1: %2").arg(options.port, reason));

    const QString videohubText = valueOf(parser, config, options.port, VideohubKey);
    if (!videohubText.isEmpty()) {
        options.videohub = parseListenAddress(videohubText, &reason);
        if (!options.videohub)
            return refused(QStringLiteral("--videohub: %1").arg(reason));
    }
    for (const QString &text : valuesOf(parser, config, options.port, AllowKey)) {
        // One --allow may hold a comma list too, as the file does.
        for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
            const auto subnet = parseAllowedSubnet(part);
            if (!subnet)
                return refused(QStringLiteral("--allow: '%1' is not an address or "
                                              "ADDRESS/PREFIX")
                                   .arg(part.trimmed()));
            options.allowed << *subnet;
        }
    }
    options.name = valueOf(parser, config, options.port, NameKey);
    options.logPath = valueOf(parser, config, options.port, LogKey);
    // An empty value keeps the default; otherwise it must be a whole number from 0 to
    // MaxIntervalSeconds.
    if (const QString seconds = valueOf(parser, config, options.port, KeepInStepKey);
        !seconds.isEmpty()) {
        bool ok = false;
        options.keepInStepSeconds = seconds.toInt(&ok);
        if (!ok || options.keepInStepSeconds < 0 ||
            options.keepInStepSeconds > KeepInStep::MaxIntervalSeconds)
            return refused(QStringLiteral("--keep-in-step needs seconds from 0 to %1, not '%2'")
                               .arg(KeepInStep::MaxIntervalSeconds)
                               .arg(seconds));
    }
    // MQTT is on only when a broker URL is given, on the command line or in the file.
    if (!valueOf(parser, config, options.port, MqttKey).isEmpty()) {
        options.mqtt = mqttOptions(parser, config, options, &reason);
        if (!options.mqtt)
            return refused(QStringLiteral("--mqtt: %1").arg(reason));
    } else {
        // Only the command line is checked here; the same keys in the file without a broker are
        // never read.
        for (const QString &key :
             {MqttPasswordFileKey, MqttCaFileKey, MqttIdKey, MqttPrefixKey, MqttDiscoveryKey})
            if (parser.isSet(key))
                return refused(QStringLiteral("--%1 needs --mqtt").arg(key));
    }
    // Exit code 0 with an empty message marks success; main tells success apart by options being
    // set.
    return ServerOptionsParse{options, 0, {}};
}

} // namespace ridadu
