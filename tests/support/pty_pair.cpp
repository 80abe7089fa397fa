/*
 * Opens a raw pseudo-terminal pair so a test can talk to the program through the master end while
 * the program opens the slave path as its serial port. The master is non-blocking, so every write
 * and read loops, running the Qt event loop or polling between attempts so that code in the same
 * process keeps working. Once closeMaster has run, master_ is -1, every loop exits at once, reads
 * return empty and writes are dropped.
 */
#include "support/pty_pair.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace ridadu::test {

PtyPair::PtyPair()
{
    char name[256] = {};
    termios raw{};
    // Raw mode turns off echo, line editing and byte translation, so frames pass through unchanged
    // in both directions.
    cfmakeraw(&raw);
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        // On failure both fds are -1, so isValid is false and every other method does nothing.
        master_ = slave_ = -1;
        return;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    // Non-blocking is what lets the loops below time out instead of hanging on an empty or full
    // line.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Keeping our own slave fd open stops the master reporting a hang-up while
    // the program has the port closed; it never reads from it.
}

PtyPair::~PtyPair()
{
    closeMaster();
    if (slave_ >= 0)
        ::close(slave_);
}

void PtyPair::write(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (master_ >= 0 && done < bytes.size()) {
        // A full buffer (EAGAIN) or EINTR falls through to a short event-loop turn, so a reader in
        // this process can drain the slave side; any other error abandons the rest of the bytes.
        const auto n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

void PtyPair::writeBlocking(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (master_ >= 0 && done < bytes.size()) {
        const auto n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 10);
        }
    }
}

QByteArray PtyPair::read(int minBytes, int timeoutMs)
{
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    // Stays -1 until a byte arrives. The quiet check applies only once minBytes have come: with
    // minBytes 9 and nine bytes at 100 ms, the loop leaves just after 150 ms; with minBytes 0 it
    // always waits out timeoutMs.
    qint64 lastByteAt = -1;
    while (master_ >= 0 && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        char buf[4096];
        const auto n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, n);
            lastByteAt = clock.elapsed();
            continue;
        }
        if (minBytes > 0 && out.size() >= minBytes && clock.elapsed() - lastByteAt > 50)
            break;
        pollfd p{master_, POLLIN, 0};
        ::poll(&p, 1, 5);
    }
    return out;
}

QByteArray PtyPair::readExactly(int count, int timeoutMs)
{
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    while (master_ >= 0 && out.size() < count && clock.elapsed() < timeoutMs) {
        char buf[4096];
        // Asks for no more than is still missing, so bytes past count stay in the pty for the next
        // read.
        const auto n =
            ::read(master_, buf, size_t(std::min<qsizetype>(sizeof buf, count - out.size())));
        if (n > 0) {
            out.append(buf, n);
            continue;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        pollfd p{master_, POLLIN, 0};
        ::poll(&p, 1, 1);
    }
    return out;
}

void PtyPair::closeMaster()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

} // namespace ridadu::test
