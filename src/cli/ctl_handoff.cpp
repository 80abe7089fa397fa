#include "cli/ctl_handoff.h"

#include "cli/ctl_output.h"
#include "control/control_server.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

namespace ridadu {

namespace {
constexpr int ConnectMs = 500;
// The window keeps its own time-outs per reply; this only guards against a
// window that hangs. A whole EDID write with verify takes a few seconds.
constexpr int ExtraWaitMs = 30000;
} // namespace

namespace {
// Sends the command and waits for the window's result line.
std::optional<ControlResult> ask(QLocalSocket &socket, const ControlCommand &command)
{
    socket.connectToServer(controlSocketPath());
    if (!socket.waitForConnected(ConnectMs))
        return std::nullopt;
    socket.write(commandLine(command));
    if (!socket.waitForBytesWritten(ConnectMs))
        return std::nullopt;
    const QDeadlineTimer deadline(command.timeoutMs + ExtraWaitMs);
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || socket.state() != QLocalSocket::ConnectedState ||
            !socket.waitForReadyRead(int(deadline.remainingTime())))
            if (!socket.canReadLine())
                return std::nullopt;
    }
    QString error;
    auto result = parseResultLine(socket.readLine(), &error);
    if (!result || !result->portHeld)
        return std::nullopt;
    return result;
}
} // namespace

std::optional<ControlResult> handToWindow(const ControlCommand &command)
{
    QLocalSocket socket;
    return ask(socket, command);
}

std::optional<int> monitorThroughWindow(const ControlCommand &command,
                                        const std::function<void(const QString &)> &print)
{
    QLocalSocket socket;
    ControlCommand monitor = command;
    monitor.verb = ControlVerb::Monitor;
    if (!ask(socket, monitor))
        return std::nullopt;
    for (;;) {
        while (socket.canReadLine()) {
            const MonitoredTraffic entry = parseTrafficLine(socket.readLine());
            print(monitorLine(entry.msecsSinceEpoch, entry.direction, entry.bytes, entry.meaning));
        }
        if (socket.state() != QLocalSocket::ConnectedState)
            return exitcode::PortUnavailable; // the window went away
        socket.waitForReadyRead(-1);
    }
}

} // namespace ridadu
