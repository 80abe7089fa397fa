#include "cli/ctl_port.h"

#include "core/port_choice_file.h"
#include "core/port_holder.h"
#include "core/texts.h"
#include "session/switcher_session.h"

#include <QRegularExpression>

namespace ridadu {

QString CtlPort::name() const
{
    return devicePath.isEmpty() ? QStringLiteral("COM%1").arg(number) : devicePath;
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
    // The row the window remembers, read as the window reads it.
    port.number = PortChoiceFile().read().value_or(0) + 1;
    return port;
}

OpenResult openCtlPort(SwitcherSession &session, const CtlPort &port)
{
    return port.devicePath.isEmpty() ? session.open(port.number)
                                     : session.openDevice(port.devicePath);
}

QString openFailureText(const CtlPort &port, const OpenResult &result)
{
    QString text = QStringLiteral("cannot open %1").arg(port.name());
    if (port.devicePath.isEmpty() && !result.devicePath.isEmpty())
        text += QStringLiteral(" (%1)").arg(result.devicePath);
    text += QStringLiteral(": ") + result.reason;
    if (result.permissionDenied)
        text += u'\n' + texts::DialoutHint;
    if (result.busy)
        text += u'\n' + busyHint(result.holder);
    return text;
}

} // namespace ridadu
