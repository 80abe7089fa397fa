/*
 * Turns SIGHUP into the hangup signal through a socket pair. The handler writes one byte to one
 * end, and a socket notifier on the other end drains it and emits from the event loop. The pair is
 * shared by the whole process, so a second notifier finds it taken and stays not listening.
 */
#include "session/hangup_notifier.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ridadu {

namespace {
// The handler may only write a byte; the event loop reads it.
int wakeFds[2] = {-1, -1};

void onHangup(int)
{
    const char byte = 1;
    (void)!::write(wakeFds[0], &byte, 1);
}
} // namespace

HangupNotifier::HangupNotifier(QObject *parent) : QObject(parent)
{
    if (wakeFds[0] >= 0 ||
        socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeFds) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = onHangup;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGHUP, &action, nullptr) != 0)
        return;
    notifier_ = new QSocketNotifier(wakeFds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char drained[64];
        // Non-blocking reads drain every pending byte, so several hangups arriving together emit
        // hangup once.
        while (::read(wakeFds[1], drained, sizeof drained) > 0) {
        }
        emit hangup();
    });
}

HangupNotifier::~HangupNotifier()
{
    if (!notifier_)
        return;
    signal(SIGHUP, SIG_DFL);
    delete notifier_;
    ::close(wakeFds[0]);
    ::close(wakeFds[1]);
    wakeFds[0] = wakeFds[1] = -1;
}

} // namespace ridadu
