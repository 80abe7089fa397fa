/*
 * Builds the topic names under the prefix and reads each incoming message into one command, a
 * refusal or nothing. readMqttCommand first checks Home Assistant's status topic, then requires
 * the prefix. It sends the preset topics to readPresetCommand and output/N/input/set or
 * output/N/locked/set to readOutputCommand, and ignores anything else with no reason. Every reader
 * returns through refused or accepted, so why is empty exactly when a command is made. Payloads
 * first pass payloadText, which applies the size cap, the UTF-8 check and trimming;
 * mqttErrorPayload builds the JSON the face publishes for a refusal.
 */
#include "control/mqtt_topics.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace ridadu {

namespace {
constexpr int Ports = IoNames::Ports;
// How much of a refused payload the error message repeats.
constexpr int ShownPayloadChars = 32;

// The value of a run of ASCII digits; nothing for anything else. Long runs
// read as out of range rather than overflow.
std::optional<int> wholeNumber(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Clamping at 1000 keeps the next step at most 10009, so the int never overflows: "123"
        // reads 1, 12, 123, while "12345" stops at 1000 and then fails inRange. "+3" and "3.0"
        // give nothing.
        value = std::min(value * 10 + (c.unicode() - u'0'), 1000);
    }
    return value;
}

// Inputs, outputs and presets share the same 1..Ports range.
bool inRange(int value)
{
    return value >= 1 && value <= Ports;
}

MqttCommandRead refused(const QString &what, const QString &why)
{
    return {std::nullopt, what, why};
}

MqttCommandRead accepted(const QString &what, const MqttCommand &command)
{
    return {command, what, {}};
}

// The payload as text, or why it cannot be a command.
std::optional<QString> payloadText(const QByteArray &payload, QString &why)
{
    // The size is checked before decoding: 256 bytes pass and 257 are refused.
    if (payload.size() > MaxCommandPayload) {
        why = QStringLiteral("the payload is longer than %1 bytes").arg(MaxCommandPayload);
        return std::nullopt;
    }
    auto decoder = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decoder(payload);
    if (decoder.hasError()) {
        why = QStringLiteral("the payload is not UTF-8 text");
        return std::nullopt;
    }
    if (text.trimmed().isEmpty()) {
        why = QStringLiteral("the payload is empty");
        return std::nullopt;
    }
    // The trimmed text is returned, so " 3\n" reads as "3".
    return text.trimmed();
}

// An input by number, by option ("3 Camera": the number decides) or by name.
std::optional<int> inputNamed(const QString &text, const IoNames &names, QString &why)
{
    // A bare number always decides, so an input named only with digits cannot be reached by its
    // name, and "9" is refused as out of range.
    if (const std::optional<int> n = wholeNumber(text)) {
        if (inRange(*n))
            return n;
        why = QStringLiteral("there is no input %1: inputs are 1 to %2").arg(text).arg(Ports);
        return std::nullopt;
    }
    const qsizetype space = text.indexOf(u' ');
    // Option form: "3 Camera" gives 3 whatever input 3 is now called. If the leading number is out
    // of range, as in "12 Mixer", the whole text is tried as a name instead.
    if (space > 0) {
        const std::optional<int> n = wholeNumber(QStringView(text).left(space));
        if (n && inRange(*n))
            return n;
    }
    int found = 0;
    int count = 0;
    // Names must match the whole trimmed text exactly, case included; a name shared by several
    // inputs is refused with its count.
    for (int k = 1; k <= Ports; ++k) {
        if (names.inputs[std::size_t(k - 1)] == text) {
            found = k;
            ++count;
        }
    }
    if (count == 1)
        return found;
    why =
        count == 0
            ? QStringLiteral("no input is called \"%1\"").arg(text)
            : QStringLiteral("%1 inputs are called \"%2\": name it by number").arg(count).arg(text);
    return std::nullopt;
}

MqttCommandRead readOutputCommand(const QString &what, const QStringList &levels,
                                  const QByteArray &payload, const IoNames &names)
{
    // The caller has already checked that levels is output/N/(input|locked)/set, so only N is left
    // to check here.
    const std::optional<int> output = wholeNumber(levels[1]);
    if (!output || !inRange(*output))
        return refused(
            what,
            QStringLiteral("there is no output %1: outputs are 1 to %2").arg(levels[1]).arg(Ports));
    QString why;
    const std::optional<QString> text = payloadText(payload, why);
    if (!text)
        return refused(what, why);
    MqttCommand command;
    command.output = *output;
    if (levels[2] == u"input") {
        const std::optional<int> input = inputNamed(*text, names, why);
        if (!input)
            return refused(what, why);
        command.kind = MqttCommandKind::Route;
        command.input = *input;
        return accepted(what, command);
    }
    // ON and OFF are matched case-insensitively, so "on" locks and "Off" unlocks.
    if (text->compare(u"ON", Qt::CaseInsensitive) != 0 &&
        text->compare(u"OFF", Qt::CaseInsensitive) != 0)
        return refused(what, QStringLiteral("the payload must be ON or OFF"));
    command.kind = MqttCommandKind::Lock;
    command.locked = text->compare(u"ON", Qt::CaseInsensitive) == 0;
    return accepted(what, command);
}

MqttCommandRead readPresetCommand(const QString &what, MqttCommandKind kind,
                                  const QByteArray &payload)
{
    QString why;
    const std::optional<QString> text = payloadText(payload, why);
    if (!text)
        return refused(what, why);
    // Presets are taken by number only; there are no preset names to look up.
    const std::optional<int> preset = wholeNumber(*text);
    if (!preset || !inRange(*preset))
        return refused(
            what,
            QStringLiteral("there is no preset %1: presets are 1 to %2").arg(*text).arg(Ports));
    MqttCommand command;
    command.kind = kind;
    command.preset = *preset;
    return accepted(what, command);
}
} // namespace

MqttTopics::MqttTopics(const QString &prefix, const QString &discoveryPrefix)
    : prefix_(prefix), discoveryPrefix_(discoveryPrefix)
{
}

QString MqttTopics::outputInput(int output) const
{
    return prefix_ + QStringLiteral("/output/%1/input").arg(output);
}

QString MqttTopics::outputLocked(int output) const
{
    return prefix_ + QStringLiteral("/output/%1/locked").arg(output);
}

QString MqttTopics::homeAssistantStatus() const
{
    // An empty prefix yields an empty topic, which readMqttCommand tests for before comparing, so
    // no message can match it.
    return discoveryPrefix_.isEmpty() ? QString() : discoveryPrefix_ + QStringLiteral("/status");
}

QStringList MqttTopics::subscriptions() const
{
    // The + wildcard matches any single level, so output/12/input/set also arrives here and is
    // refused by the range check.
    QStringList topics{prefix_ + QStringLiteral("/output/+/input/set"),
                       prefix_ + QStringLiteral("/output/+/locked/set"), presetRecall(),
                       presetSave()};
    if (!discoveryPrefix_.isEmpty())
        topics << homeAssistantStatus();
    return topics;
}

MqttCommandRead readMqttCommand(const MqttTopics &topics, const QString &topic,
                                const QByteArray &payload, const IoNames &names)
{
    if (!topics.homeAssistantStatus().isEmpty() && topic == topics.homeAssistantStatus()) {
        // Only a trimmed "online" counts; "offline" or anything else is ignored without an error.
        if (payload.trimmed() != "online")
            return {};
        MqttCommand command;
        command.kind = MqttCommandKind::HomeAssistantOnline;
        return accepted(topic, command);
    }
    // The slash is required so a prefix "a/b" does not claim topics under "a/bc".
    if (!topic.startsWith(topics.prefix() + u'/'))
        return {};
    // For example "output/3/input/set" or "preset/recall"; this is the what that the error message
    // repeats.
    const QString what = topic.mid(topics.prefix().size() + 1);
    if (topic == topics.presetRecall())
        return readPresetCommand(what, MqttCommandKind::Recall, payload);
    if (topic == topics.presetSave())
        return readPresetCommand(what, MqttCommandKind::Save, payload);
    const QStringList levels = what.split(u'/');
    if (levels.size() == 4 && levels[0] == u"output" && levels[3] == u"set" &&
        (levels[2] == u"input" || levels[2] == u"locked"))
        return readOutputCommand(what, levels, payload, names);
    return {};
}

QString inputOption(const IoNames &names, int input)
{
    // Expects input in 1..Ports. With input 3 named "Camera" this gives "3 Camera"; with no name
    // it gives "3".
    const QString &name = names.inputs[std::size_t(input - 1)];
    return name.isEmpty() ? QString::number(input) : QString::number(input) + u' ' + name;
}

QByteArray mqttErrorPayload(const QString &what, const QByteArray &payload, const QString &why)
{
    // Up to 128 bytes are decoded, which is enough for 32 characters of up to four UTF-8 bytes
    // each, and invalid bytes become replacement characters. Text longer than 32 characters, or a
    // cut payload, is shortened to 32 characters plus an ellipsis: a 300-byte ASCII payload shows
    // its first 32 characters and "…", while a 20-byte one is shown whole.
    QString shown = QString::fromUtf8(payload.left(4 * ShownPayloadChars));
    if (shown.size() > ShownPayloadChars || payload.size() > 4 * ShownPayloadChars)
        shown = shown.left(ShownPayloadChars) + QChar(0x2026);
    const QJsonObject object{{QStringLiteral("what"), what},
                             {QStringLiteral("payload"), shown},
                             {QStringLiteral("why"), why}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace ridadu
