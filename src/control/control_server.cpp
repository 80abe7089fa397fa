/*
 * Serves the local control socket: UnixListener accepts connections, each is wrapped in a
 * QLocalSocket and kept only if its peer runs as this user and fewer than MaxClients are open.
 * Newline-ended lines from a client are parsed into commands and checked against the device the
 * session holds. A monitor command streams the traffic log to that client. Any other command joins
 * one queue that feeds a single CommandRunner, and the runner's finished() reply goes back to the
 * client that sent it before the next command starts. A timer resumes the listener once a second
 * in case it paused for lack of descriptors.
 */
#include "control/control_server.h"

#include "control/command_runner.h"
#include "core/own_files.h"
#include "core/texts_local.h"
#include "core/unix_listener.h"
#include "session/switcher_session.h"
#include "session/traffic_log.h"
#include "session/traffic_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ridadu {

namespace {
// Symbolic links (by-id names, a simulator's --link) count as their device.
QString canonical(const QString &path)
{
    // canonicalFilePath() is empty for a path that does not exist, and then the path is compared
    // as given.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? path : resolved;
}

bool sameUser(QLocalSocket *client)
{
    // SO_PEERCRED gives the peer's credentials. If getsockopt fails, the peer is treated as
    // another user.
    ucred peer{};
    socklen_t size = sizeof peer;
    const auto fd = int(client->socketDescriptor());
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

ControlResult refusal(int exitCode, const QString &error)
{
    // Only the exit code and error are set; every other field keeps its default.
    ControlResult r;
    r.exitCode = exitCode;
    r.error = error;
    return r;
}
} // namespace

QString controlSocketPath()
{
    // The order of choice is: the explicit variable, then XDG_RUNTIME_DIR, then /run/user/UID,
    // then a folder under the temp path.
    const QString chosen = qEnvironmentVariable("RIDADU_CONTROL_SOCKET");
    if (!chosen.isEmpty())
        return chosen;
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Without the variable (cron, su) the session's own runtime folder still
    // finds the window the desktop started.
    const QString sessionRuntime = QStringLiteral("/run/user/%1").arg(getuid());
    // The session folder is used only when the variable is unset and isOwnFolder accepts the
    // folder.
    if (base.isEmpty() && isOwnFolder(sessionRuntime))
        base = sessionRuntime;
    if (base.isEmpty())
        base = QDir::tempPath() + QStringLiteral("/ridadu8r8-%1").arg(getuid());
    return base + QStringLiteral("/ridadu8r8/control");
}

ControlServer::ControlServer(SwitcherSession &session, QObject *parent)
    : QObject(parent), session_(session), listener_(new UnixListener(this)),
      runner_(new CommandRunner(session, this))
{
    // accept() drains every pending connection in one call, so one signal can bring several
    // clients.
    connect(listener_, &UnixListener::newConnection, this, &ControlServer::accept);
    // With no descriptor left, accepting pauses: try again once it can.
    listenAgain_.setInterval(ListenAgainMs);
    connect(&listenAgain_, &QTimer::timeout, this, &ControlServer::keepListening);
    // running_ is a QPointer and is null if the sender has gone, so the result is dropped. It is
    // cleared either way so that runNext() can start the next command.
    connect(runner_, &CommandRunner::finished, this, [this](const ControlResult &result) {
        if (running_)
            reply(running_, result);
        running_.clear();
        runNext();
    });
}

ControlServer::~ControlServer()
{
    // Only a socket this server bound is removed. A failed listen() leaves another window's socket
    // alone.
    if (listener_->isListening())
        QFile::remove(listener_->path());
}

bool ControlServer::listen(const QString &path, QString *error)
{
    // Another user may have made the folder first (under /tmp): then it is
    // refused, never used or cleared.
    if (!makePrivateFolder(QFileInfo(path).absolutePath(), error))
        return false;
    struct stat st {};
    // lstat does not follow links, so a symbolic link at the path counts as taken, even one that
    // points to a socket.
    const bool exists = lstat(QFile::encodeName(path).constData(), &st) == 0;
    if (exists && !S_ISSOCK(st.st_mode)) {
        *error = texts::SocketPathTaken.arg(path);
        return false;
    }
    // A socket left behind by a window that crashed answers nobody.
    if (UnixListener::someoneListensAt(path)) {
        *error = QStringLiteral("another window already listens at %1").arg(path);
        return false;
    }
    // Reached only when nobody answers at the path, so the leftover socket file is removed before
    // the new bind.
    if (exists)
        QFile::remove(path);
    if (!listener_->listen(path, error))
        return false;
    path_ = path;
    // From here on keepListening() calls resume() every ListenAgainMs.
    listenAgain_.start();
    return true;
}

void ControlServer::keepListening()
{
    listener_->resume();
}

bool ControlServer::isListening() const
{
    return listener_->isListening();
}

void ControlServer::accept()
{
    for (int fd; (fd = listener_->nextPendingConnection()) >= 0;) {
        // A connection that arrives proves the listener works again, so the earlier stop is
        // reported as over, once.
        if (stoppedListening_) {
            stoppedListening_ = false;
            qWarning("ridadu8r8: %s", qPrintable(texts::ControlSocketResumed.arg(path_)));
        }
        auto *client = new QLocalSocket(this);
        // When the socket does not take the descriptor, the descriptor is still ours and must be
        // closed here.
        if (!client->setSocketDescriptor(fd)) {
            ::close(fd);
            delete client;
            continue;
        }
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        // A peer of another user is dropped before it is counted or read.
        if (!sameUser(client)) {
            client->abort();
            continue;
        }
        // Each client holds a descriptor: a flood is refused at once, not served.
        if (clients_ >= MaxClients) {
            // The warning is logged once per run of refusals. The reply below still tells each
            // refused client why.
            if (!refusingClients_)
                qWarning("ridadu8r8: %s", qPrintable(texts::ControlTooManyClients.arg(MaxClients)));
            refusingClients_ = true;
            reply(client,
                  refusal(exitcode::PortUnavailable, texts::ControlTooManyClients.arg(MaxClients)));
            client->disconnectFromServer();
            continue;
        }
        ++clients_;
        // Each counted client is uncounted when it is deleted. Once the count falls below
        // MaxClients the refusing flag resets, so a later flood warns again.
        connect(client, &QObject::destroyed, this, [this] {
            --clients_;
            refusingClients_ = refusingClients_ && clients_ >= MaxClients;
        });
        connect(client, &QLocalSocket::readyRead, this, [this, client] { readLines(client); });
    }
    // After draining, a paused listener (out of descriptors) is reported once, until a connection
    // shows it is working.
    if (listener_->isPaused() && !stoppedListening_) {
        stoppedListening_ = true;
        qWarning("ridadu8r8: %s",
                 qPrintable(texts::ControlSocketStopped.arg(path_, listener_->pauseReason())));
    }
}

void ControlServer::readLines(QLocalSocket *client)
{
    const auto refuseOversized = [&] {
        reply(client,
              refusal(exitcode::Usage,
                      QStringLiteral("line longer than %1 bytes").arg(MaxControlLineBytes)));
        client->disconnectFromServer();
    };
    while (client->canReadLine()) {
        const QByteArray line = client->readLine();
        // The + 1 allows for the newline, so a line of exactly MaxControlLineBytes bytes plus its
        // newline is accepted. An oversized line also stops the lines after it from being handled.
        if (line.size() > MaxControlLineBytes + 1)
            return refuseOversized();
        handleLine(client, line.trimmed());
    }
    // Data with no newline that already exceeds the limit is refused rather than buffered further.
    if (client->bytesAvailable() > MaxControlLineBytes)
        refuseOversized();
}

void ControlServer::handleLine(QLocalSocket *client, const QByteArray &line)
{
    QString error;
    const auto command = parseCommandLine(line, &error);
    if (!command) {
        reply(client, refusal(exitcode::Usage, error));
        return;
    }
    // portHeld = false marks this refusal as about the device, apart from other failures that
    // share the exit code.
    if (!holdsPort(command->port)) {
        ControlResult r = refusal(exitcode::PortUnavailable,
                                  QStringLiteral("the window does not hold %1").arg(command->port));
        r.portHeld = false;
        reply(client, r);
        return;
    }
    // Monitor skips the queue, so it runs alongside queued commands.
    if (command->verb == ControlVerb::Monitor) {
        stream(client);
        return;
    }
    // The queued QPointer becomes null if the client disconnects while waiting, and runNext() then
    // skips the entry.
    queue_.enqueue({client, *command});
    runNext();
}

void ControlServer::stream(QLocalSocket *client)
{
    // The empty result is the acknowledgement; traffic lines follow it.
    reply(client, ControlResult{});
    // Ends with the client: the connection goes when the socket is deleted. A
    // client that does not read would make the window hold everything for it.
    connect(&session_.traffic(), &TrafficLog::recorded, client, [client](const TrafficEntry &e) {
        if (client->state() != QLocalSocket::ConnectedState)
            return;
        // More than MaxQueuedBytes (1 MiB) still unsent means the client is not reading, so it is
        // dropped.
        if (client->bytesToWrite() > MaxQueuedBytes) {
            qWarning("ridadu8r8: %s",
                     qPrintable(texts::ControlClientFellBehind.arg(MaxQueuedBytes / 1024)));
            client->abort();
            return;
        }
        client->write(
            trafficLine(e.wallClockMs, trafficDirectionText(e.direction), e.bytes, e.meaning));
    });
}

void ControlServer::runNext()
{
    // A command starts only when neither this server nor the runner reports one in progress.
    // Entries whose client left are skipped in the same loop.
    while (!running_ && !runner_->running() && !queue_.isEmpty()) {
        const Pending next = queue_.dequeue();
        if (!next.client)
            continue; // gave up waiting
        running_ = next.client;
        runner_->start(next.command);
    }
}

void ControlServer::reply(QLocalSocket *client, const ControlResult &result)
{
    client->write(resultLine(result));
    // flush() writes at once instead of waiting for the event loop.
    client->flush();
}

bool ControlServer::holdsPort(const QString &devicePath) const
{
    // Both paths are canonicalised, so a by-id link and its device name match. No port is held
    // while the session is closed.
    return session_.isOpen() && canonical(session_.devicePath()) == canonical(devicePath);
}

} // namespace ridadu
