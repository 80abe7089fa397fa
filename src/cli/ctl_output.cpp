/*
 * Turns a finished ControlResult into what ridadu-ctl prints: plain lines chosen per verb, or one
 * compact JSON object when --json is set. It also names the outputs of a mask and formats monitor
 * traffic lines. Every mask here uses bit k for port k + 1, and names are looked up at index
 * number - 1 of the IoNames arrays. ctlOutput picks json() or the text branch for the verb, and
 * verbs with nothing to report give {"ok": true} in JSON and empty text.
 */
#include "cli/ctl_output.h"

#include "core/frame_format.h"
#include "core/hex_text.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ridadu {

namespace {
// "3" or "3 Projector".
QString named(int number, const std::array<QString, IoNames::Ports> &names)
{
    // A number outside 1..IoNames::Ports gets no name and prints as the bare number, so the array
    // is never indexed out of range.
    const QString name =
        number >= 1 && number <= IoNames::Ports ? names[std::size_t(number - 1)] : QString();
    return name.isEmpty() ? QString::number(number) : QStringLiteral("%1 %2").arg(number).arg(name);
}

// skipped: outputs (bit k: output k + 1) told about on lines of their own.
QString routingLines(const ControlResult &r, const IoNames &names, std::uint8_t locked,
                     std::uint8_t skipped = 0)
{
    QString text;
    // An output whose bit is set in skipped is left out here because leftAloneLines reports it.
    // For example, output 3 on input 2 with bit 2 set in locked prints "output 3 ← input 2
    // (locked)", or "output 3 Projector ← …" when it has a name.
    for (const auto &[output, input] : r.routing)
        if (!(skipped & (1u << (output - 1))))
            text +=
                QStringLiteral("output %1 ← input %2%3\n")
                    .arg(named(output, names.outputs), named(input, names.inputs),
                         locked & (1u << (output - 1)) ? QStringLiteral(" (locked)") : QString());
    return text;
}

// The locked outputs a route to all left alone, each with the input it stayed
// on when the switcher told it.
QString leftAloneLines(const ControlResult &r, const IoNames &names, std::uint8_t leftAlone)
{
    QString text;
    // Walks the ports, not the routing, so every bit set in leftAlone gets a line. When the
    // switcher reported nothing for that output, the line says "the input it had".
    for (int k = 1; k <= IoNames::Ports; ++k) {
        if (!(leftAlone & (1u << (k - 1))))
            continue;
        const auto input = r.routing.find(k);
        text += QStringLiteral("output %1 is locked: left on %2\n")
                    .arg(named(k, names.outputs),
                         input == r.routing.end()
                             ? QStringLiteral("the input it had")
                             : QStringLiteral("input ") + named(input->second, names.inputs));
    }
    return text;
}

QJsonObject routingJson(const ControlResult &r, const IoNames &names, std::uint8_t locked)
{
    // JSON keys must be strings, so output numbers become "1", "2" and so on, while the inputs
    // stay numbers.
    QJsonObject outputs;
    for (const auto &[output, input] : r.routing)
        outputs.insert(QString::number(output), input);
    QJsonObject o{{"outputs", outputs}};
    QJsonObject inputNames, outputNames;
    QJsonArray lockedList;
    for (int k = 1; k <= IoNames::Ports; ++k) {
        if (!names.inputs[std::size_t(k - 1)].isEmpty())
            inputNames.insert(QString::number(k), names.inputs[std::size_t(k - 1)]);
        if (!names.outputs[std::size_t(k - 1)].isEmpty())
            outputNames.insert(QString::number(k), names.outputs[std::size_t(k - 1)]);
        if (locked & (1u << (k - 1)))
            lockedList.append(k);
    }
    // "names" and "locked" are added only when they have something in them, so a room with no
    // names and no locks gives just {"outputs": {...}}.
    if (!inputNames.isEmpty() || !outputNames.isEmpty())
        o.insert("names", QJsonObject{{"inputs", inputNames}, {"outputs", outputNames}});
    if (!lockedList.isEmpty())
        o.insert("locked", lockedList);
    return o;
}

QString hexGrid(const QByteArray &bytes)
{
    QString text;
    // Prints 16 bytes per row, so 128 bytes give 8 lines, and a size that is not a multiple of 16
    // ends with a shorter row.
    for (qsizetype row = 0; row < bytes.size(); row += 16)
        text += spacedHex(bytes.mid(row, 16)) + u'\n';
    return text;
}

QJsonObject json(const CtlInvocation &inv, const ControlResult &r, const IoNames &names,
                 std::uint8_t locked)
{
    switch (inv.command.verb) {
    case ControlVerb::Status:
    case ControlVerb::Recall:
        return routingJson(r, names, locked);
    case ControlVerb::Route: {
        QJsonObject o = routingJson(r, names, locked);
        QJsonArray left;
        for (int k = 1; k <= IoNames::Ports; ++k)
            if (inv.command.leftAlone & (1u << (k - 1)))
                left.append(k);
        if (!left.isEmpty())
            o.insert("left", left);
        // A route that some outputs did not take carries its own error and exit code, and an
        // output that reported input 0 becomes null.
        if (!r.notTaken.empty()) {
            QJsonObject notTaken; // output -> the input it reported, null when none
            for (const auto &[output, input] : r.notTaken)
                notTaken.insert(QString::number(output), input ? QJsonValue(input) : QJsonValue());
            o.insert("not_taken", notTaken);
            o.insert("error", r.error);
            o.insert("exit", r.exitCode);
        }
        return o;
    }
    case ControlVerb::EdidRead: {
        QJsonObject o{{"input", inv.command.input}, {"check", r.check}};
        // With -o FILE the bytes go to that file, so the object names the file instead of
        // repeating the bytes.
        if (inv.edidOutput.isEmpty())
            o.insert("bytes", compactHex(r.edid));
        else
            o.insert("file", inv.edidOutput);
        return o;
    }
    case ControlVerb::EdidWrite:
        return {{"input", inv.command.input}, {"check", r.check}};
    case ControlVerb::RegisterRead:
        return {{"value", r.registerValue}};
    case ControlVerb::Send: {
        QJsonArray frames;
        for (const QByteArray &f : r.frames)
            frames.append(spacedHex(f));
        return {{"frames", frames}};
    }
    case ControlVerb::Save:
    case ControlVerb::RegisterWrite:
    case ControlVerb::Reset:
    case ControlVerb::Monitor:
        break;
    }
    // Save, RegisterWrite, Reset and Monitor fall through to here and only confirm success.
    return {{"ok", true}};
}
} // namespace

QString ctlOutput(const CtlInvocation &inv, const ControlResult &r, const IoNames &names,
                  std::uint8_t locked)
{
    if (inv.json) {
        QJsonObject o = json(inv, r, names, locked);
        // An EDID read whose check failed: still one object for a script, error included.
        if (r.exitCode != exitcode::Success) {
            o.insert(QStringLiteral("error"), r.error);
            o.insert(QStringLiteral("exit"), r.exitCode);
        }
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + u'\n';
    }
    switch (inv.command.verb) {
    case ControlVerb::Status:
    case ControlVerb::Recall:
        return routingLines(r, names, locked);
    case ControlVerb::Route: {
        const std::uint8_t leftAlone = inv.command.leftAlone;
        return routingLines(r, names, locked, leftAlone) + leftAloneLines(r, names, leftAlone);
    }
    case ControlVerb::EdidRead:
        // The check line is printed every time, and the hex grid only when no -o file took the
        // bytes.
        return (inv.edidOutput.isEmpty() ? hexGrid(r.edid) : QString()) + r.check + u'\n';
    case ControlVerb::EdidWrite:
        return QStringLiteral("input %1: EDID written%2\n")
            .arg(inv.command.input)
            .arg(inv.command.verify ? QStringLiteral(", ") + r.check : QString());
    case ControlVerb::RegisterRead:
        // Two upper-case hex digits, so a value of 10 prints as "0x0A".
        return QStringLiteral("0x%1\n").arg(
            QString::number(r.registerValue, 16).rightJustified(2, u'0').toUpper());
    case ControlVerb::Send: {
        QString text;
        for (const QByteArray &f : r.frames)
            text += spacedHex(f) + u'\n';
        return text;
    }
    case ControlVerb::Save:
    case ControlVerb::RegisterWrite:
    case ControlVerb::Reset:
    case ControlVerb::Monitor:
        break;
    }
    return {};
}

QString outputsNamed(std::uint8_t outputs, const IoNames &names)
{
    QStringList list;
    for (int k = 1; k <= IoNames::Ports; ++k)
        if (outputs & (1u << (k - 1)))
            list << named(k, names.outputs);
    // One output gives "output 3 Projector" and two give "outputs 3, 7". An empty mask gives
    // "outputs " with nothing after it.
    return (list.size() == 1 ? QStringLiteral("output ") : QStringLiteral("outputs ")) +
           list.join(QStringLiteral(", "));
}

QString monitorLine(qint64 msecsSinceEpoch, TrafficDirection direction, const QByteArray &bytes,
                    const QString &meaning)
{
    // Any direction other than Sent, Received or Note prints as "!!".
    const QString arrow = direction == TrafficDirection::Sent       ? QStringLiteral("->")
                          : direction == TrafficDirection::Received ? QStringLiteral("<-")
                          : direction == TrafficDirection::Note     ? QStringLiteral("--")
                                                                    : QStringLiteral("!!");
    QString line =
        QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).toString(QStringLiteral("HH:mm:ss.zzz")) +
        u' ' + arrow;
    if (!bytes.isEmpty()) // a note has none
        line += u' ' + spacedHex(bytes);
    if (!meaning.isEmpty())
        line += QStringLiteral("  ") + meaning;
    return line;
}

} // namespace ridadu
