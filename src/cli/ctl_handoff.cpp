#include "cli/ctl_handoff.h"

#include "session/control_server.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

namespace ridadu {

namespace {
constexpr int ConnectMs = 500;
// The window keeps its own time-outs per reply; this only guards against a
// window that hangs. A whole EDID write with verify takes a few seconds.
constexpr int ExtraWaitMs = 30000;
} // namespace

std::optional<ControlResult> handToWindow(const ControlCommand &command)
{
    QLocalSocket socket;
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

} // namespace ridadu
