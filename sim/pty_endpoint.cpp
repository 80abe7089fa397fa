#include "sim/pty_endpoint.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace ridadu::sim {

PtyEndpoint::PtyEndpoint(QObject *parent) : LineEndpoint(parent)
{
    clientCheck_.setInterval(ClientCheckMs);
    connect(&clientCheck_, &QTimer::timeout, this, &PtyEndpoint::checkClient);
}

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
    // The client sets its own line settings; raw here keeps the slave from echoing
    // before it does. Settings survive the slave being closed and reopened.
    termios settings{};
    tcgetattr(slave, &settings);
    cfmakeraw(&settings);
    tcsetattr(slave, TCSANOW, &settings);
    ::close(slave);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    master_ = master;
    devicePath_ = QString::fromLocal8Bit(name);

    notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    notifier_->setEnabled(false);
    connect(notifier_, &QSocketNotifier::activated, this, &PtyEndpoint::readAvailable);
    clientCheck_.start();
    return true;
}

void PtyEndpoint::close()
{
    clientCheck_.stop();
    if (notifier_) {
        // close() may run inside the notifier's own signal.
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
    clientPresent_ = false;
}

bool PtyEndpoint::hungUp() const
{
    pollfd p{master_, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & POLLHUP);
}

qsizetype PtyEndpoint::send(QByteArrayView bytes)
{
    if (master_ < 0 || !clientPresent_ || hungUp()) {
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
    return bytes.size(); // the client went away mid-write
}

void PtyEndpoint::readAvailable()
{
    char buffer[4096];
    while (master_ >= 0) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            emit received(QByteArray(buffer, n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        clientGone(); // EIO (or end of file): the last client closed the slave
        return;
    }
}

void PtyEndpoint::clientGone()
{
    // Whatever the client left unread would greet the next one. Flushing the
    // master clears only bytes still in transit; those already in the slave's read
    // buffer go only with a flush on the slave itself.
    tcflush(master_, TCIOFLUSH);
    const int slave = ::open(QFile::encodeName(devicePath_).constData(),
                             O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave >= 0) {
        tcflush(slave, TCIFLUSH);
        ::close(slave);
    }
    notifier_->setEnabled(false);
    clientPresent_ = false;
    emit note(QStringLiteral("-- client closed the device"));
    clientCheck_.start();
}

void PtyEndpoint::checkClient()
{
    if (master_ < 0 || hungUp())
        return;
    clientCheck_.stop();
    clientPresent_ = true;
    if (droppedBytes_ > 0)
        emit note(
            QStringLiteral("-- %1 bytes were dropped while nobody listened").arg(droppedBytes_));
    droppedBytes_ = 0;
    emit note(QStringLiteral("-- client opened the device"));
    notifier_->setEnabled(true);
}

} // namespace ridadu::sim
