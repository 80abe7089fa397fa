#pragma once
// Which port ridadu-ctl opens, resolved as the window resolves it: --port as
// given (COMn, a device path or tcp://HOST:PORT), else the COMPORT file of the
// current directory, else COM1.

#include "core/serial_link.h"

#include <QString>

namespace ridadu {

class SwitcherSession;

struct CtlPort {
    int number = 0;     // COMn, when no path was given
    QString devicePath; // when a path or tcp:// was given
    QString name() const;
};

CtlPort resolveCtlPort(const QString &portArgument);
OpenResult openCtlPort(SwitcherSession &session, const CtlPort &port);
// "COM1 (/dev/ttyUSB0)", or the path or address as given.
QString portDescription(const CtlPort &port, const QString &devicePath);
// "COM1 (/dev/ttyUSB0): Permission denied" and the hint the window gives.
QString openFailureText(const CtlPort &port, const OpenResult &result);

} // namespace ridadu
