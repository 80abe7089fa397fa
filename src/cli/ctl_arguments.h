#pragma once
// ridadu-ctl's command line, checked whole before the port is opened, so a
// mistake never leaves anything half-sent:
//   ridadu-ctl [--port COMn|PATH|tcp://HOST:PORT] [--json] [--timeout MS] VERB ...

#include "control/control_command.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ridadu {

struct CtlInvocation {
    QString port; // as given; empty: the COMPORT file here, else COM1
    bool json = false;
    bool monitor = false; // prints traffic until interrupted instead of one command
    bool force = false;   // route locked outputs; write an EDID that fails its check
    bool allOutputs = false; // route IN all: locked outputs are left out, not refused
    ControlCommand command;
    QString edidOutput; // edid read -o FILE
};

struct CtlParse {
    std::optional<CtlInvocation> invocation;
    int exitCode = exitcode::Success; // when there is no invocation
    QString message;                  // usage text, or one line naming the problem
};

// arguments without the program name.
CtlParse parseCtlArguments(const QStringList &arguments);

QString ctlUsage();

// Every option word the parser takes.
const QStringList &ctlOptionWords();

} // namespace ridadu
