/*
 * Turns what a user wrote into MqttSettings, checking each part in turn and stopping at the first
 * problem. The text of that problem goes to *reason when reason is non-null. mqttSettings parses
 * the broker URL, then reads the password file, which needs a user name, then checks the CA file,
 * which needs mqtts. It then validates the switcher id and fills in defaults for the device name
 * and both prefixes, and checks each prefix as a publishable topic. topicSafeId stands apart: it
 * builds an id from arbitrary text instead of checking one.
 */
#include "control/mqtt_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

namespace ridadu {

namespace {
constexpr quint16 MqttPort = 1883;
constexpr quint16 MqttsPort = 8883;
constexpr qint64 MaxPasswordFileBytes = 1024;
constexpr int MaxIdLength = 64;
constexpr int MaxPrefixLength = 200;

// Returns false so the bool checks can end with return fail(...); the optional-returning functions
// call it and then return nullopt.
bool fail(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

// ASCII only, unlike QChar::isLetterOrNumber, so accented letters are not id characters.
bool isIdCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u'_';
}

// A topic to publish under: no wildcards, no empty level, not too long.
bool checkTopicPrefix(const QString &prefix, const QString &what, QString *reason)
{
    if (prefix.isEmpty())
        return fail(reason, QStringLiteral("the %1 is empty").arg(what));
    if (prefix.size() > MaxPrefixLength)
        return fail(
            reason,
            QStringLiteral("the %1 is longer than %2 characters").arg(what).arg(MaxPrefixLength));
    // MQTT forbids the + and # wildcards in topics a client publishes to.
    if (prefix.contains(u'+') || prefix.contains(u'#'))
        return fail(reason,
                    QStringLiteral("the %1 \"%2\" holds a wildcard (+ or #)").arg(what, prefix));
    for (const QChar c : prefix)
        if (c.category() == QChar::Other_Control)
            return fail(reason, QStringLiteral("the %1 holds a control character").arg(what));
    // Splitting exposes leading, trailing or doubled slashes: "ridadu8r8/" splits to ["ridadu8r8",
    // ""] and is refused. A trailing slash would otherwise make an empty level once
    // "/availability" and the other suffixes are appended.
    if (prefix.split(u'/').contains(QString()))
        return fail(reason, QStringLiteral("the %1 \"%2\" has an empty level").arg(what, prefix));
    return true;
}
} // namespace

std::optional<MqttUrl> parseMqttUrl(const QString &text, QString *reason)
{
    // The text is trimmed, then parsed in QUrl's strict mode, which refuses what tolerant parsing
    // would repair.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"mqtt" && scheme != u"mqtts")) {
        fail(reason, QStringLiteral("\"%1\" is not a broker address: write "
                                    "mqtt://[USER@]HOST[:PORT] or mqtts://[USER@]HOST[:PORT]")
                         .arg(text));
        return std::nullopt;
    }
    // A colon in the user info means the URL carries a user:password pair.
    if (url.userInfo().contains(u':')) {
        fail(reason, QStringLiteral("the broker address holds a password: put it in a password "
                                    "file instead"));
        return std::nullopt;
    }
    if (url.host().isEmpty()) {
        fail(reason, QStringLiteral("the broker address \"%1\" names no host").arg(text));
        return std::nullopt;
    }
    if ((!url.path().isEmpty() && url.path() != u"/") || url.hasQuery() || url.hasFragment()) {
        fail(reason,
             QStringLiteral("the broker address \"%1\" has more than a host and a port").arg(text));
        return std::nullopt;
    }
    MqttUrl broker;
    broker.tls = scheme == u"mqtts";
    broker.host = url.host();
    // url.port returns the given default when the URL names no port: 1883 for mqtt, 8883 for
    // mqtts. An explicit ":0" comes back as 0 and is refused below.
    const int port = url.port(broker.tls ? MqttsPort : MqttPort);
    if (port < 1 || port > 65535) {
        fail(reason, QStringLiteral("the broker port must be 1 to 65535"));
        return std::nullopt;
    }
    broker.port = quint16(port);
    broker.user = url.userName();
    return broker;
}

std::optional<QString> readPasswordFile(const QString &path, QString *reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(reason,
             QStringLiteral("cannot read the password file %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    // One byte more than the limit is requested so an oversized file can be told apart: a
    // 1024-byte file reads 1024 bytes and passes, while a larger one reads 1025 and fails.
    const QByteArray bytes = file.read(MaxPasswordFileBytes + 1);
    if (bytes.size() > MaxPasswordFileBytes) {
        fail(reason, QStringLiteral("the password file %1 is larger than %2 bytes")
                         .arg(path)
                         .arg(MaxPasswordFileBytes));
        return std::nullopt;
    }
    // Only the first line is used, and a CRLF ending loses its '\r': "secret\r\nmore" gives
    // "secret". Spaces are kept as part of the password.
    QByteArray line = bytes.left(bytes.indexOf('\n') < 0 ? bytes.size() : bytes.indexOf('\n'));
    if (line.endsWith('\r'))
        line.chop(1);
    auto decoder = QStringDecoder(QStringDecoder::Utf8);
    const QString password = decoder(line);
    if (decoder.hasError()) {
        fail(reason, QStringLiteral("the password file %1 is not UTF-8 text").arg(path));
        return std::nullopt;
    }
    // An empty first line is refused even if later lines hold text.
    if (password.isEmpty()) {
        fail(reason, QStringLiteral("the password file %1 is empty").arg(path));
        return std::nullopt;
    }
    return password;
}

QString topicSafeId(const QString &text)
{
    QString id;
    for (const QChar c : text.toLower()) {
        if (isIdCharacter(c))
            id.append(c);
        else if (!id.isEmpty() && !id.endsWith(u'-'))
            id.append(u'-');
    }
    while (id.endsWith(u'-'))
        id.chop(1);
    return id.left(MaxIdLength);
}

std::optional<MqttSettings> mqttSettings(const MqttOptions &options, QString *reason)
{
    MqttSettings settings;
    const std::optional<MqttUrl> broker = parseMqttUrl(options.url, reason);
    if (!broker)
        return std::nullopt;
    settings.broker = *broker;

    if (!options.passwordFile.isEmpty()) {
        // A password is only accepted together with a user name from the URL.
        if (settings.broker.user.isEmpty()) {
            fail(reason, QStringLiteral("a password needs a user name: write mqtt://USER@HOST"));
            return std::nullopt;
        }
        const std::optional<QString> password = readPasswordFile(options.passwordFile, reason);
        if (!password)
            return std::nullopt;
        settings.password = *password;
    }

    if (!options.caFile.isEmpty()) {
        if (!settings.broker.tls) {
            fail(reason, QStringLiteral("a CA file is for mqtts:// only"));
            return std::nullopt;
        }
        // The CA file is only checked for readability here; it is stored as a path, not read.
        if (!QFileInfo(options.caFile).isReadable()) {
            fail(reason, QStringLiteral("cannot read the CA file %1").arg(options.caFile));
            return std::nullopt;
        }
        settings.caFile = options.caFile;
    }

    const QString id = options.switcherId;
    // The id is checked as given, not passed through topicSafeId, so "Hall 2" is refused rather
    // than rewritten.
    if (id.isEmpty() || id.size() > MaxIdLength ||
        !std::all_of(id.begin(), id.end(), isIdCharacter)) {
        fail(reason, QStringLiteral("the switcher id \"%1\" must be 1 to %2 letters, digits, '-' "
                                    "or '_'")
                         .arg(id)
                         .arg(MaxIdLength));
        return std::nullopt;
    }
    settings.switcherId = id;
    settings.deviceName = options.deviceName.trimmed().isEmpty()
                              ? QStringLiteral("RIDADU 8R8 %1").arg(id)
                              : options.deviceName.trimmed();

    // A blank prefix defaults to "ridadu8r8/" plus the id, for example "ridadu8r8/hall". A prefix
    // the user gives is not trimmed; it is checked as written.
    settings.topicPrefix =
        options.topicPrefix.isEmpty() ? QStringLiteral("ridadu8r8/") + id : options.topicPrefix;
    if (!checkTopicPrefix(settings.topicPrefix, QStringLiteral("topic prefix"), reason))
        return std::nullopt;

    // "off" leaves discoveryPrefix empty, which the topics and the face read as no discovery; an
    // empty option gives DefaultDiscoveryPrefix.
    if (options.discoveryPrefix != u"off") {
        settings.discoveryPrefix =
            options.discoveryPrefix.isEmpty() ? DefaultDiscoveryPrefix : options.discoveryPrefix;
        if (!checkTopicPrefix(settings.discoveryPrefix, QStringLiteral("discovery prefix"), reason))
            return std::nullopt;
    }
    return settings;
}

} // namespace ridadu
