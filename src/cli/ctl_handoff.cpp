#include "cli/ctl_handoff.h"

#include "cli/ctl_output.h"
#include "control/control_server.h"
#include "core/texts_local.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace ridadu {

namespace {
constexpr int ConnectMs = 500;
// The window keeps its own time-outs per reply; this only guards against a
// window that hangs. A whole EDID write with verify takes a few seconds.
constexpr int ExtraWaitMs = 30000;
} // namespace

namespace {
ControlResult windowSilent(const QString &error)
{
    ControlResult result;
    result.exitCode = exitcode::NoAnswer;
    result.error = error;
    return result;
}

// The uid of the program at the other end of the socket.
std::optional<uid_t> peerUser(const QLocalSocket &socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return std::nullopt;
    return peer.uid;
}

// Sends the command and waits for the window's result line. A server of
// another user gets nothing: it could read the command and forge the reply.
std::optional<ControlResult> ask(QLocalSocket &socket, const ControlCommand &command)
{
    const QString path = controlSocketPath();
    socket.connectToServer(path);
    if (!socket.waitForConnected(ConnectMs))
        return std::nullopt;
    if (const auto peer = peerUser(socket); peer != getuid()) {
        socket.abort();
        ControlResult refused;
        refused.exitCode = exitcode::PortUnavailable;
        refused.error = texts::ControlSocketOfAnotherUser.arg(path).arg(peer.value_or(uid_t(-1)));
        return refused;
    }
    socket.write(commandLine(command));
    if (!socket.waitForBytesWritten(ConnectMs))
        return std::nullopt;
    // From here the window has the command: whatever happens, the client must
    // not send it a second time on a port of its own.
    const int waitMs = command.timeoutMs + ExtraWaitMs;
    const QDeadlineTimer deadline(waitMs);
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || socket.state() != QLocalSocket::ConnectedState ||
            !socket.waitForReadyRead(int(deadline.remainingTime())))
            if (!socket.canReadLine())
                return windowSilent(texts::WindowGaveNoResult.arg(waitMs));
    }
    QString error;
    auto result = parseResultLine(socket.readLine(), &error);
    if (!result)
        return windowSilent(texts::WindowResultUnreadable.arg(error));
    if (!result->portHeld)
        return std::nullopt; // it did not run the command
    return result;
}
} // namespace

std::optional<ControlResult> handToWindow(const ControlCommand &command)
{
    QLocalSocket socket;
    return ask(socket, command);
}

std::optional<int> monitorThroughWindow(const ControlCommand &command,
                                        const std::function<void(const QString &)> &print,
                                        const std::function<void(const QString &)> &warn)
{
    QLocalSocket socket;
    ControlCommand monitor = command;
    monitor.verb = ControlVerb::Monitor;
    const auto started = ask(socket, monitor);
    if (!started)
        return std::nullopt;
    if (started->exitCode != exitcode::Success) {
        warn(started->error);
        return started->exitCode;
    }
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
