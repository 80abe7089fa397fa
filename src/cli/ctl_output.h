#pragma once
// What ridadu-ctl prints for a finished command: lines for people, or one JSON
// object with --json. Numbers count from 1, as the window's captions do.

#include "cli/ctl_arguments.h"

#include <QString>

namespace ridadu {

// Standard output for a command that succeeded (and for an EDID read whose
// check failed: the bytes are still worth having).
QString ctlOutput(const CtlInvocation &invocation, const ControlResult &result);

// "12:34:56.789 -> 7B 7B 12 01 00 03 7D 7D  meaning": one line of monitor.
QString monitorLine(qint64 msecsSinceEpoch, bool sent, const QByteArray &bytes,
                    const QString &meaning);

} // namespace ridadu
