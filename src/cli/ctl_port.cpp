/*
 * Resolves ridadu-ctl's --port argument into either a COM number or a device path or address,
 * opens it through SwitcherSession, and words the port's description and its open-failure message.
 */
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
    // Matches "COM" in any letter case followed by one to three digits, so "com12" gives number
    // 12. "COM1234" matches nothing and is taken as a path.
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

QString portDescription(const CtlPort &port, const QString &devicePath)
{
    // Only a COM number gets the resolved device added, as in "COM1 (/dev/ttyUSB0)". A path or
    // address is shown as it was given.
    if (!port.devicePath.isEmpty() || devicePath.isEmpty())
        return port.name();
    return QStringLiteral("%1 (%2)").arg(port.name(), devicePath);
}

QString openFailureText(const CtlPort &port, const OpenResult &result)
{
    QString text = QStringLiteral("cannot open %1: %2")
                       .arg(portDescription(port, result.devicePath), result.reason);
    // Both hints can be appended when the open was refused for more than one reason.
    if (result.permissionDenied)
        text += u'\n' + texts::DialoutHint;
    if (result.busy)
        text += u'\n' + busyHint(result.holder);
    return text;
}

} // namespace ridadu
