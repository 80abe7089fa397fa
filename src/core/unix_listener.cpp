/*
 * Runs a listening Unix-domain stream socket with plain system calls, so an owner can accept local
 * clients on the Qt event loop. listen binds the socket, limits its file to the owner and listens,
 * then a QSocketNotifier turns readability into the newConnection signal. The owner answers that
 * signal by calling nextPendingConnection until it returns -1. When accepting fails because
 * descriptors or memory ran out, the notifier is paused until the owner calls resume.
 * someoneListensAt probes a path with a throwaway connection.
 */
#include "core/unix_listener.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace ridadu {

namespace {
// Fills address from path in the local file-name encoding; error may be null. A name as long as
// sun_path or longer is refused, because the zeroed array must keep a terminating NUL after the
// copy.
bool addressOf(const QString &path, sockaddr_un &address, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path) {
        if (error)
            *error = QStringLiteral("%1: the path is too long for a socket").arg(path);
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

// Reads errno at once, so it must run before any other call that could change errno.
QString systemReason(const QString &path)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}
} // namespace

UnixListener::UnixListener(QObject *parent) : QObject(parent) {}

UnixListener::~UnixListener()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// The descriptor and path are stored only after bind, chmod and listen all succeed. A failure
// therefore leaves the object not listening and able to try again.
bool UnixListener::listen(const QString &path, QString *error)
{
    if (fd_ >= 0) {
        *error = QStringLiteral("already listening at %1").arg(path_);
        return false;
    }
    sockaddr_un address{};
    if (!addressOf(path, address, error))
        return false;
    // Non-blocking so accept4 on this descriptor never waits, and close-on-exec so child programs
    // do not inherit it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = systemReason(path);
        return false;
    }
    // The mode is cut to owner read and write before listen, and no client can connect before
    // listen. On failure the reason is taken before close, so errno still belongs to the failing
    // call.
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        *error = systemReason(path);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    // A child of this object that fires when the socket is readable, that is, when a connection
    // waits.
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UnixListener::newConnection);
    return true;
}

int UnixListener::nextPendingConnection()
{
    if (fd_ < 0 || isPaused())
        return -1;
    for (;;) {
        const int client = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client >= 0)
            return client;
        // An interrupted call, or a client that gave up before being accepted, is no reason to
        // stop, so the next waiting client is tried.
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        // Any other error, including EAGAIN when nobody waits, just returns -1. Only running out
        // of descriptors, buffers or memory pauses accepting.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
            pause(QString::fromLocal8Bit(std::strerror(errno)));
        return -1;
    }
}

// UndefinedBehaviorSanitizer checks a member call's dynamic type by reading the
// object through a pipe; with no descriptor left that check fails on a sound
// object, so it is left out here.
__attribute__((no_sanitize("vptr"))) void UnixListener::pause(const QString &reason)
{
    // The caller stays queued; without a pause the notifier would fire again
    // at once, for ever.
    pauseReason_ = reason;
    notifier_->setEnabled(false);
}

void UnixListener::resume()
{
    // Calling resume on a listener that never paused leaves the notifier as it is.
    if (!isPaused())
        return;
    pauseReason_.clear();
    notifier_->setEnabled(true);
}

bool UnixListener::someoneListensAt(const QString &path)
{
    sockaddr_un address{};
    if (!addressOf(path, address, nullptr))
        return false;
    // Non-blocking: a listener whose queue is full must not hold the caller.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Success means a listener queued the probe, and EAGAIN means its backlog is full, which still
    // shows a live listener. errno is read only when connect failed, because of short-circuit
    // evaluation. Any other failure, such as a leftover socket file with nothing behind it, counts
    // as nobody there.
    const bool answered =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 ||
        errno == EAGAIN;
    ::close(fd);
    return answered;
}

} // namespace ridadu
