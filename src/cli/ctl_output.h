#pragma once
// What ridadu-ctl prints for a finished command: lines for people, or one JSON
// object with --json. Numbers count from 1, as the window's captions do.

#include "cli/ctl_arguments.h"
#include "model/frame_meaning.h"
#include "model/io_names.h"

#include <QString>

namespace ridadu {

// Standard output for a command that succeeded (and for an EDID read whose
// check failed: the bytes are still worth having).
// names and lockedOutputs (bit k: output k + 1) as the window shows them.
QString ctlOutput(const CtlInvocation &invocation, const ControlResult &result,
                  const IoNames &names = {}, std::uint8_t lockedOutputs = 0);

// "output 3 Projector" or "outputs 3, 7": the outputs of a mask, named.
QString outputsNamed(std::uint8_t outputs, const IoNames &names);

// "12:34:56.789 -> 7B 7B 12 01 00 03 7D 7D  connection check": one line of
// monitor; "<-" for a reply, "!!" for bytes the receive path dropped, "--"
// for a note.
QString monitorLine(qint64 msecsSinceEpoch, TrafficDirection direction, const QByteArray &bytes,
                    const QString &meaning);

} // namespace ridadu
