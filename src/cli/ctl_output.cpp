#include "cli/ctl_output.h"

#include "core/frame_format.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ridadu {

namespace {
QString routingLines(const ControlResult &r)
{
    QString text;
    for (const auto &[output, input] : r.routing)
        text += QStringLiteral("output %1 ← input %2\n").arg(output).arg(input);
    return text;
}

QJsonObject routingJson(const ControlResult &r)
{
    QJsonObject outputs;
    for (const auto &[output, input] : r.routing)
        outputs.insert(QString::number(output), input);
    return QJsonObject{{"outputs", outputs}};
}

QString hexGrid(const QByteArray &bytes)
{
    QString text;
    for (qsizetype row = 0; row < bytes.size(); row += 16)
        text += QString::fromLatin1(bytes.mid(row, 16).toHex(' ').toUpper()) + u'\n';
    return text;
}

QJsonObject json(const CtlInvocation &inv, const ControlResult &r)
{
    switch (inv.command.verb) {
    case ControlVerb::Status:
    case ControlVerb::Route:
    case ControlVerb::Recall:
        return routingJson(r);
    case ControlVerb::EdidRead: {
        QJsonObject o{{"input", inv.command.input}, {"check", r.check}};
        if (inv.edidOutput.isEmpty())
            o.insert("bytes", QString::fromLatin1(r.edid.toHex()));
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
            frames.append(hexText(f).trimmed());
        return {{"frames", frames}};
    }
    case ControlVerb::Save:
    case ControlVerb::RegisterWrite:
    case ControlVerb::Reset:
        break;
    }
    return {{"ok", true}};
}
} // namespace

QString ctlOutput(const CtlInvocation &inv, const ControlResult &r)
{
    if (inv.json)
        return QString::fromUtf8(QJsonDocument(json(inv, r)).toJson(QJsonDocument::Compact)) +
               u'\n';
    switch (inv.command.verb) {
    case ControlVerb::Status:
    case ControlVerb::Route:
    case ControlVerb::Recall:
        return routingLines(r);
    case ControlVerb::EdidRead:
        return (inv.edidOutput.isEmpty() ? hexGrid(r.edid) : QString()) + r.check + u'\n';
    case ControlVerb::EdidWrite:
        return QStringLiteral("input %1: EDID written%2\n")
            .arg(inv.command.input)
            .arg(inv.command.verify ? QStringLiteral(", ") + r.check : QString());
    case ControlVerb::RegisterRead:
        return QStringLiteral("0x%1\n").arg(
            QString::number(r.registerValue, 16).rightJustified(2, u'0').toUpper());
    case ControlVerb::Send: {
        QString text;
        for (const QByteArray &f : r.frames)
            text += hexText(f).trimmed() + u'\n';
        return text;
    }
    case ControlVerb::Save:
    case ControlVerb::RegisterWrite:
    case ControlVerb::Reset:
        break;
    }
    return {};
}

QString monitorLine(qint64 msecsSinceEpoch, bool sent, const QByteArray &bytes,
                    const QString &meaning)
{
    QString line =
        QStringLiteral("%1 %2 %3")
            .arg(QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch)
                     .toString(QStringLiteral("HH:mm:ss.zzz")),
                 sent ? QStringLiteral("->") : QStringLiteral("<-"), hexText(bytes).trimmed());
    if (!meaning.isEmpty())
        line += QStringLiteral("  ") + meaning;
    return line;
}

} // namespace ridadu
