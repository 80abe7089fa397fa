// ridadu-ctl: the switcher from the command line, for scripts, timers and
// show control. See ridadu-ctl(1).

#include "cli/ctl_arguments.h"
#include "cli/ctl_handoff.h"
#include "cli/ctl_output.h"
#include "cli/ctl_port.h"
#include "control/command_runner.h"
#include "model/lock_rule.h"
#include "session/room_setup.h"
#include "session/switcher_session.h"
#include "session/traffic_log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QThread>

#include <cstdio>

using namespace ridadu;

namespace {

constexpr unsigned long LingerMs = 100;

bool expectsReply(ControlVerb verb)
{
    return verb != ControlVerb::Save && verb != ControlVerb::RegisterWrite &&
           verb != ControlVerb::Reset;
}

void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Set by --json: a script piping standard output to a JSON reader gets the
// error there too, as one object.
bool jsonErrors = false;

void complain(const QString &message)
{
    print(stderr, QStringLiteral("ridadu-ctl: %1\n").arg(message));
}

int fail(int exitCode, const QString &message)
{
    complain(message);
    if (jsonErrors)
        print(stdout,
              QString::fromUtf8(QJsonDocument(QJsonObject{{"error", message}, {"exit", exitCode}})
                                    .toJson(QJsonDocument::Compact)) +
                  u'\n');
    return exitCode;
}

bool saveEdid(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("cannot write '%1': %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

int monitor(SwitcherSession &session)
{
    QObject::connect(&session.traffic(), &TrafficLog::recorded, [](const TrafficEntry &entry) {
        print(stdout,
              monitorLine(entry.wallClockMs, entry.direction, entry.bytes, entry.meaning) + u'\n');
    });
    QObject::connect(&session, &SwitcherSession::connectionLost, [](const QString &reason) {
        QCoreApplication::exit(
            fail(exitcode::PortUnavailable, QStringLiteral("connection lost: %1").arg(reason)));
    });
    return QCoreApplication::exec();
}

// Prints what became of the command and gives its exit code.
// where: the port, named as the open failure names it.
int report(const CtlInvocation &inv, const ControlResult &result, const RoomSetup &room,
           const QString &where)
{
    const bool edidRead = inv.command.verb == ControlVerb::EdidRead && !result.edid.isEmpty();
    // A route an output did not take: what the switcher reported is printed,
    // and the same object names the outputs.
    const bool routeNotTaken = !result.notTaken.empty();
    // With --json, standard output gets one object whatever happens.
    QString error;
    if (edidRead && !inv.edidOutput.isEmpty() && !saveEdid(inv.edidOutput, result.edid, &error)) {
        if (result.exitCode != exitcode::Success)
            complain(result.error);
        return fail(exitcode::Usage, error);
    }
    if (result.exitCode == exitcode::Success || edidRead || routeNotTaken) {
        print(stdout, ctlOutput(inv, result, room.names(), room.lockedOutputs()));
        // A read whose check failed, or a route not taken: its output carries the error.
        if (result.exitCode != exitcode::Success)
            complain(result.error);
        return result.exitCode;
    }
    if (result.exitCode == exitcode::NoAnswer)
        fail(result.exitCode, QStringLiteral("%1 on %2").arg(result.error, where));
    else if (!result.error.isEmpty())
        fail(result.exitCode, result.error);
    return result.exitCode;
}

int run(SwitcherSession &session, const CtlInvocation &inv, const RoomSetup &room,
        const QString &where)
{
    CommandRunner runner(session);
    int exitCode = exitcode::Success;
    QObject::connect(&runner, &CommandRunner::finished, [&](const ControlResult &result) {
        exitCode = report(inv, result, room, where);
        QCoreApplication::quit();
    });
    runner.start(inv.command);
    if (runner.running())
        QCoreApplication::exec();
    if (!session.waitForBytesWritten(inv.command.timeoutMs) && exitCode == exitcode::Success)
        exitCode =
            fail(exitcode::PortUnavailable, QStringLiteral("the bytes did not leave the port"));
    // Nothing confirms that a command the switcher never answers was read. A
    // pseudo-terminal drops what its far end has not read when the last handle
    // closes, so give the far end time to take it.
    if (!expectsReply(inv.command.verb))
        QThread::msleep(LingerMs);
    return exitCode;
}

// Routes and recalls keep to the window's lock rule. Narrows a route to "all"
// to the unlocked outputs; gives the refusal when nothing may be sent.
std::optional<QString> applyLocks(CtlInvocation &inv, const RoomSetup &room)
{
    if (inv.monitor)
        return std::nullopt;
    ControlCommand &c = inv.command;
    if (c.verb == ControlVerb::Route) {
        const LockVerdict v =
            routeUnderLocks(c.outputs, inv.allOutputs, room.lockedOutputs(), inv.force);
        if (v.refused)
            return QStringLiteral("%1 %2 locked; --force routes it anyway")
                .arg(outputsNamed(v.locked, room.names()),
                     v.locked & (v.locked - 1) ? QStringLiteral("are") : QStringLiteral("is"));
        c.outputs = v.send;
        c.leftAlone = v.locked;
    } else if (c.verb == ControlVerb::Recall) {
        // What a preset holds is not known before it is recalled.
        const LockVerdict v = recallUnderLocks(std::nullopt, room.lockedOutputs(), inv.force);
        if (v.refused)
            return QStringLiteral("preset %1 may change the locked %2; --force recalls it anyway")
                .arg(c.preset)
                .arg(outputsNamed(v.locked, room.names()));
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ridadu8r8"));
    QCoreApplication::setApplicationName(QStringLiteral("ridadu8r8"));

    jsonErrors = app.arguments().mid(1).contains(QStringLiteral("--json"));
    const CtlParse parsed = parseCtlArguments(app.arguments().mid(1));
    if (!parsed.invocation) {
        if (parsed.exitCode == exitcode::Success) {
            print(stdout, parsed.message);
            return 0;
        }
        return fail(parsed.exitCode, parsed.message);
    }
    CtlInvocation inv = *parsed.invocation;
    const RoomSetup room; // the names and locks the window keeps
    if (const auto refusal = applyLocks(inv, room))
        return fail(exitcode::Refused, *refusal);
    const CtlPort port = resolveCtlPort(inv.port);
    inv.command.port =
        port.devicePath.isEmpty() ? SerialLink::devicePathFor(port.number) : port.devicePath;
    const QString where = portDescription(port, inv.command.port);
    if (inv.monitor) {
        const auto printLine = [](const QString &line) { print(stdout, line + u'\n'); };
        const auto warn = [](const QString &line) {
            print(stderr, QStringLiteral("ridadu-ctl: %1\n").arg(line));
        };
        if (const auto exitCode = monitorThroughWindow(inv.command, printLine, warn))
            return *exitCode;
    } else if (const auto handled = handToWindow(inv.command)) {
        return report(inv, *handled, room, where);
    }

    SwitcherSession session;
    const OpenResult opened = openCtlPort(session, port);
    if (!opened.ok)
        return fail(exitcode::PortUnavailable, openFailureText(port, opened));
    const int exitCode = inv.monitor ? monitor(session) : run(session, inv, room, where);
    session.close();
    return exitCode;
}
