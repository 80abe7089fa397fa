#include "sim/pty_endpoint.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace ridadu::sim {

PtyEndpoint::PtyEndpoint(QObject *parent) : LineEndpoint(parent) {}

PtyEndpoint::~PtyEndpoint()
{
    close();
}

bool PtyEndpoint::open(QString *error)
{
    int master = -1, slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        *error = QStringLiteral("cannot open a pseudo-terminal: %1").arg(strerror(errno));
        return false;
    }
    // Opens and closes of the node from now on are the clients'; ours came before.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, name, IN_OPEN | IN_CLOSE) < 0) {
        *error = QStringLiteral("cannot watch %1: %2")
                     .arg(QString::fromLocal8Bit(name), strerror(errno));
        for (const int fd : {master, slave, watch})
            if (fd >= 0)
                ::close(fd);
        return false;
    }
    // The client sets its own line settings; raw here keeps the slave from echoing
    // before it does.
    termios settings{};
    tcgetattr(slave, &settings);
    cfmakeraw(&settings);
    tcsetattr(slave, TCSANOW, &settings);
    for (const int fd : {master, slave})
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    master_ = master;
    ownSlave_ = slave;
    watch_ = watch;
    devicePath_ = QString::fromLocal8Bit(name);

    masterNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(masterNotifier_, &QSocketNotifier::activated, this, &PtyEndpoint::readAvailable);
    watchNotifier_ = new QSocketNotifier(watch_, QSocketNotifier::Read, this);
    connect(watchNotifier_, &QSocketNotifier::activated, this, &PtyEndpoint::takeOpensAndCloses);
    return true;
}

void PtyEndpoint::close()
{
    for (QSocketNotifier **notifier : {&masterNotifier_, &watchNotifier_}) {
        if (!*notifier)
            continue;
        // close() may run inside a notifier's own signal.
        (*notifier)->setEnabled(false);
        (*notifier)->deleteLater();
        *notifier = nullptr;
    }
    for (int *fd : {&watch_, &ownSlave_, &master_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    clients_ = 0;
}

qsizetype PtyEndpoint::send(QByteArrayView bytes)
{
    if (master_ < 0 || clients_ == 0) {
        if (droppedBytes_ == 0)
            emit note(QStringLiteral("-- nobody has the device open: dropping output"));
        droppedBytes_ += bytes.size();
        return bytes.size();
    }
    const ssize_t n = ::write(master_, bytes.data(), size_t(bytes.size()));
    if (n >= 0)
        return n;
    if (errno == EAGAIN || errno == EINTR)
        return 0;
    return bytes.size(); // the line is gone mid-write
}

void PtyEndpoint::readAvailable()
{
    // A client's open is news older than anything it wrote: take it first, so
    // the answer to its first bytes is not dropped as if nobody listened.
    takeOpensAndCloses();
    char buffer[4096];
    while (master_ >= 0) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            emit received(QByteArray(buffer, n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return;
    }
}

void PtyEndpoint::takeOpensAndCloses()
{
    alignas(inotify_event) char buffer[4096];
    while (watch_ >= 0) {
        const ssize_t n = ::read(watch_, buffer, sizeof buffer);
        if (n <= 0)
            return;
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_OPEN) {
                if (++clients_ == 1)
                    clientCame();
            } else if ((event->mask & IN_CLOSE) && clients_ > 0) {
                if (--clients_ == 0)
                    clientGone();
            }
        }
    }
}

void PtyEndpoint::clientCame()
{
    if (droppedBytes_ > 0)
        emit note(
            QStringLiteral("-- %1 bytes were dropped while nobody listened").arg(droppedBytes_));
    droppedBytes_ = 0;
    emit note(QStringLiteral("-- client opened the device"));
}

void PtyEndpoint::clientGone()
{
    // A client that could not clear its exclusive flag (killed, crashed) would
    // keep everyone else out until the simulator restarts.
    ioctl(ownSlave_, TIOCNXCL);
    // Whatever the client left unread would greet the next one. Only that
    // direction is flushed: a next client may already have written its first
    // bytes, which must still be answered.
    tcflush(ownSlave_, TCIFLUSH);
    emit note(QStringLiteral("-- client closed the device"));
    emit clientLeft();
}

} // namespace ridadu::sim
