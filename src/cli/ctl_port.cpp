#include "cli/ctl_port.h"

#include "core/port_choice_file.h"
#include "core/texts.h"
#include "session/switcher_session.h"

#include <QRegularExpression>

namespace ridadu {

QString CtlPort::name() const
{
    return number > 0 ? QStringLiteral("COM%1").arg(number) : devicePath;
}

CtlPort resolveCtlPort(const QString &portArgument)
{
    CtlPort port;
    static const QRegularExpression com(QStringLiteral("^[Cc][Oo][Mm]([0-9]{1,3})$"));
    if (const auto m = com.match(portArgument); m.hasMatch()) {
        port.number = m.captured(1).toInt();
        return port;
    }
    if (!portArgument.isEmpty()) {
        port.devicePath = portArgument;
        return port;
    }
    // The window's list holds COM1..COM10 and remembers the chosen row.
    const int index = PortChoiceFile().read().value_or(0);
    port.number = index >= 0 && index < 10 ? index + 1 : 1;
    return port;
}

OpenResult openCtlPort(SwitcherSession &session, const CtlPort &port)
{
    return port.number > 0 ? session.open(port.number) : session.openDevice(port.devicePath);
}

QString openFailureText(const CtlPort &port, const OpenResult &result)
{
    QString text = QStringLiteral("cannot open %1").arg(port.name());
    if (port.number > 0 && !result.devicePath.isEmpty())
        text += QStringLiteral(" (%1)").arg(result.devicePath);
    text += QStringLiteral(": ") + result.reason;
    if (result.permissionDenied)
        text += u'\n' + texts::DialoutHint;
    if (result.busy)
        text += u'\n' + texts::BusyHint;
    return text;
}

} // namespace ridadu
