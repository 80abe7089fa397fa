/*
 * Turns scripted switcher commands, their results and monitored traffic into single lines of
 * compact JSON and back. parseCommandLine first passes the line through objectOf for its length,
 * JSON shape and protocol version, then finds the verb in the name table and takes only the fields
 * that verb needs, each range-checked, stopping at the first bad one with its reason in error.
 * resultLine and parseResultLine carry a ControlResult the same way, with the reader filling
 * missing keys from fixed defaults. parseTrafficLine reads a monitored entry without refusing
 * anything.
 */
#include "control/control_command.h"

#include "core/hex_text.h"
#include "session/traffic_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace ridadu {

namespace {
// The single table that verbName and verbNamed both search, so a verb missing here gets an empty
// name and is never parsed.
constexpr std::array<std::pair<ControlVerb, const char *>, 11> VerbNames{{
    {ControlVerb::Status, "status"},
    {ControlVerb::Route, "route"},
    {ControlVerb::Recall, "recall"},
    {ControlVerb::Save, "save"},
    {ControlVerb::EdidRead, "edid-read"},
    {ControlVerb::EdidWrite, "edid-write"},
    {ControlVerb::RegisterRead, "register-read"},
    {ControlVerb::RegisterWrite, "register-write"},
    {ControlVerb::Reset, "reset"},
    {ControlVerb::Send, "send"},
    {ControlVerb::Monitor, "monitor"},
}};

// {"3": 5}: output 3 takes input 5.
QJsonObject routingObject(const std::map<int, int> &routing)
{
    QJsonObject o;
    // Outputs become decimal text because JSON keys are strings; the map's order keeps them
    // ascending, e.g. {1:2, 3:5} gives {"1":2,"3":5}.
    for (const auto &[output, input] : routing)
        o.insert(QString::number(output), input);
    return o;
}

std::map<int, int> routingOf(const QJsonObject &o)
{
    std::map<int, int> routing;
    for (auto it = o.begin(); it != o.end(); ++it)
        routing[it.key().toInt()] = it.value().toInt();
    return routing;
}

// A whole number within [low, high], or nothing.
std::optional<int> numberIn(const QJsonObject &o, const char *key, int low, int high)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // JSON numbers are doubles, so a string "5" or a boolean is refused rather than converted.
    if (!v.isDouble())
        return std::nullopt;
    // Range first: converting a huge double to int is undefined.
    const double d = v.toDouble();
    // 2.5 fails the floor test; 1e12 fails the range test before the cast is reached.
    if (!(d >= low && d <= high) || d != std::floor(d))
        return std::nullopt;
    return int(d);
}

std::optional<QByteArray> hexBytes(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString())
        return std::nullopt;
    const QByteArray text = v.toString().toLatin1();
    // Every character is checked first because QByteArray::fromHex skips characters it does not
    // know instead of failing; an empty string passes and gives no bytes, which callers judge.
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    // An odd count such as "abc" would leave half a byte over.
    if (text.size() % 2)
        return std::nullopt;
    return QByteArray::fromHex(text);
}

std::optional<QJsonObject> objectOf(QByteArrayView line, QString *error)
{
    // Checked before parsing, so an oversized line costs no JSON work.
    if (line.size() > MaxControlLineBytes) {
        *error = QStringLiteral("line longer than %1 bytes").arg(MaxControlLineBytes);
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(line.toByteArray(), &parseError);
    // A parse failure reports Qt's own error text; well-formed JSON that is not an object, such as
    // an array, gets "not an object".
    if (!doc.isObject()) {
        *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                              : QStringLiteral("not an object");
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    // A missing or non-integer "v" reads as -1 and fails the version test.
    if (o.value(QLatin1String("v")).toInt(-1) != ControlProtocolVersion) {
        *error = QStringLiteral("protocol version %1 expected").arg(ControlProtocolVersion);
        return std::nullopt;
    }
    return o;
}

// Fills one field of the command when the verb needs it; false when the value
// is bad.
template <typename T>
bool take(const QJsonObject &o, const char *key, int low, int high, T &field, QString *error)
{
    // On failure the field is left as it was and error names the key and range, e.g. "preset" must
    // be a number from 1 to 8; the ranges callers pass keep T(*n) within each field's type.
    const auto n = numberIn(o, key, low, high);
    if (!n) {
        *error = QStringLiteral("\"%1\" must be a number from %2 to %3")
                     .arg(QLatin1String(key))
                     .arg(low)
                     .arg(high);
        return false;
    }
    field = T(*n);
    return true;
}
} // namespace

QString verbName(ControlVerb verb)
{
    for (const auto &[v, name] : VerbNames)
        if (v == verb)
            return QLatin1String(name);
    return {};
}

std::optional<ControlVerb> verbNamed(const QString &name)
{
    for (const auto &[v, n] : VerbNames)
        if (name == QLatin1String(n))
            return v;
    return std::nullopt;
}

QByteArray commandLine(const ControlCommand &c)
{
    // Timeout and port go on every line, whatever the verb; the other fields only where the verb
    // uses them, matching what parseCommandLine takes.
    QJsonObject o{{"v", ControlProtocolVersion},
                  {"verb", verbName(c.verb)},
                  {"timeout", c.timeoutMs},
                  {"port", c.port}};
    switch (c.verb) {
    case ControlVerb::Route:
        o.insert("input", c.input);
        o.insert("outputs", c.outputs);
        // Left out when zero; the parser reads an absent leftAlone as 0, so the line reads back
        // the same.
        if (c.leftAlone != 0)
            o.insert("leftAlone", c.leftAlone);
        break;
    case ControlVerb::Recall:
    case ControlVerb::Save:
        o.insert("preset", c.preset);
        break;
    case ControlVerb::EdidWrite:
        o.insert("bytes", compactHex(c.bytes));
        o.insert("verify", c.verify);
        Q_FALLTHROUGH();
    case ControlVerb::EdidRead:
        o.insert("input", c.input);
        break;
    case ControlVerb::RegisterWrite:
        o.insert("value", c.value);
        Q_FALLTHROUGH();
    case ControlVerb::RegisterRead:
        o.insert("chip", c.chip);
        o.insert("device", c.device);
        o.insert("register", c.reg);
        break;
    case ControlVerb::Send:
        o.insert("bytes", compactHex(c.bytes));
        break;
    case ControlVerb::Status:
    case ControlVerb::Reset:
    case ControlVerb::Monitor:
        break;
    }
    // Compact JSON holds no newline, so the trailing one alone ends the line for the reader.
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<ControlCommand> parseCommandLine(QByteArrayView line, QString *error)
{
    const auto o = objectOf(line, error);
    if (!o)
        return std::nullopt;
    // A missing or non-string verb reads as an empty name and ends in the unknown-verb error.
    const auto verb = verbNamed(o->value(QLatin1String("verb")).toString());
    if (!verb) {
        *error =
            QStringLiteral("unknown verb \"%1\"").arg(o->value(QLatin1String("verb")).toString());
        return std::nullopt;
    }
    ControlCommand c;
    c.verb = *verb;
    // Taken unchecked; a missing port reads as empty.
    c.port = o->value(QLatin1String("port")).toString();
    // Every verb needs a timeout, so it is checked before the verb's own fields.
    if (!take(*o, "timeout", 1, MaxCommandTimeoutMs, c.timeoutMs, error))
        return std::nullopt;
    bool ok = true;
    switch (c.verb) {
    case ControlVerb::Route:
        // Outputs must name at least one output; leftAlone may be absent, but when present it must
        // be in range.
        ok = take(*o, "input", 1, 8, c.input, error) &&
             take(*o, "outputs", 1, 255, c.outputs, error) &&
             (!o->contains(QLatin1String("leftAlone")) ||
              take(*o, "leftAlone", 0, 255, c.leftAlone, error));
        break;
    case ControlVerb::Recall:
    case ControlVerb::Save:
        ok = take(*o, "preset", 1, 8, c.preset, error);
        break;
    case ControlVerb::EdidWrite: {
        const auto bytes = hexBytes(*o, "bytes");
        // Exactly 256 bytes, so 512 hex digits; the image is checked before the input, and a
        // missing verify reads as false.
        if (!bytes || bytes->size() != 256) {
            *error = QStringLiteral("\"bytes\" must be 256 bytes in hex");
            return std::nullopt;
        }
        c.bytes = *bytes;
        c.verify = o->value(QLatin1String("verify")).toBool();
        ok = take(*o, "input", 1, 8, c.input, error);
        break;
    }
    case ControlVerb::EdidRead:
        ok = take(*o, "input", 1, 8, c.input, error);
        break;
    case ControlVerb::RegisterWrite:
        // The value is checked first; when it fails, ok short-circuits the chip, device and
        // register checks so the first error stays in error.
        ok = take(*o, "value", 0, 255, c.value, error);
        Q_FALLTHROUGH();
    case ControlVerb::RegisterRead:
        ok = ok && take(*o, "chip", 1, 8, c.chip, error) &&
             take(*o, "device", 0, 255, c.device, error) &&
             take(*o, "register", 0, 255, c.reg, error);
        break;
    case ControlVerb::Send: {
        const auto bytes = hexBytes(*o, "bytes");
        // Unlike the EDID image, any length but zero is taken.
        if (!bytes || bytes->isEmpty()) {
            *error = QStringLiteral("\"bytes\" must be hex");
            return std::nullopt;
        }
        c.bytes = *bytes;
        break;
    }
    case ControlVerb::Status:
    case ControlVerb::Reset:
    case ControlVerb::Monitor:
        break;
    }
    if (!ok)
        return std::nullopt;
    return c;
}

QByteArray resultLine(const ControlResult &r)
{
    // Every field is written whatever the verb, so a reader sees defaults such as register -1;
    // not_taken appears only when some output missed.
    const QJsonObject routing = routingObject(r.routing);
    QJsonArray frames;
    for (const QByteArray &f : r.frames)
        frames.append(compactHex(f));
    QJsonObject o{
        {"v", ControlProtocolVersion}, {"exit", r.exitCode},         {"error", r.error},
        {"routing", routing},          {"edid", compactHex(r.edid)}, {"check", r.check},
        {"register", r.registerValue}, {"frames", frames},           {"held", r.portHeld}};
    if (!r.notTaken.empty())
        o.insert("not_taken", routingObject(r.notTaken));
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray trafficLine(qint64 msecsSinceEpoch, const QString &direction, const QByteArray &bytes,
                       const QString &meaning)
{
    const QJsonObject o{{"t", msecsSinceEpoch},
                        {"dir", direction},
                        {"hex", compactHex(bytes)},
                        {"meaning", meaning}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

MonitoredTraffic parseTrafficLine(QByteArrayView line)
{
    // Nothing is refused: a malformed line yields an empty object and so an entry with time 0,
    // direction Dropped and no bytes.
    const QJsonObject o = QJsonDocument::fromJson(line.toByteArray()).object();
    const QString dir = o.value(QLatin1String("dir")).toString();
    MonitoredTraffic entry;
    entry.msecsSinceEpoch = qint64(o.value(QLatin1String("t")).toDouble());
    entry.direction = TrafficDirection::Dropped;
    // The text is compared with those of Sent, Received and Note; anything else, missing included,
    // stays Dropped.
    for (const TrafficDirection known :
         {TrafficDirection::Sent, TrafficDirection::Received, TrafficDirection::Note})
        if (dir == trafficDirectionText(known))
            entry.direction = known;
    entry.bytes = QByteArray::fromHex(o.value(QLatin1String("hex")).toString().toLatin1());
    entry.meaning = o.value(QLatin1String("meaning")).toString();
    return entry;
}

std::optional<ControlResult> parseResultLine(QByteArrayView line, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(line.toByteArray(), &parseError);
    // A non-object document gives an empty object here, which the check below then refuses.
    const QJsonObject o = doc.object();
    if (!doc.isObject() || o.value(QLatin1String("v")).toInt(-1) != ControlProtocolVersion) {
        *error = QStringLiteral("the window's answer is not a result line");
        return std::nullopt;
    }
    ControlResult r;
    // A missing exit reads as Refused, so a truncated answer never reports success; held likewise
    // defaults to true and register to -1.
    r.exitCode = o.value(QLatin1String("exit")).toInt(exitcode::Refused);
    r.error = o.value(QLatin1String("error")).toString();
    r.routing = routingOf(o.value(QLatin1String("routing")).toObject());
    r.notTaken = routingOf(o.value(QLatin1String("not_taken")).toObject());
    // Malformed hex gives an empty EDID rather than refusing the whole line.
    r.edid = hexBytes(o, "edid").value_or(QByteArray());
    r.check = o.value(QLatin1String("check")).toString();
    r.registerValue = o.value(QLatin1String("register")).toInt(-1);
    r.portHeld = o.value(QLatin1String("held")).toBool(true);
    // Frames are decoded without a check; non-hex characters are skipped by fromHex.
    for (const QJsonValue f : o.value(QLatin1String("frames")).toArray())
        r.frames << QByteArray::fromHex(f.toString().toLatin1());
    return r;
}

} // namespace ridadu
