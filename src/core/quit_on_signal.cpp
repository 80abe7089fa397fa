/*
 * Turns SIGINT, SIGTERM and SIGHUP into QCoreApplication::quit through a self-pipe: the handler
 * only writes a byte to a non-blocking pipe, and a QSocketNotifier on the read end, owned by the
 * application, drains it and quits from the event loop.
 */
#include "core/quit_on_signal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace ridadu {

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int signal)
{
    // Only async-signal-safe work here: wake the event loop through the pipe.
    const int savedErrno = errno;
    const char byte = char(signal);
    [[maybe_unused]] const auto n = write(signalPipe[1], &byte, 1);
    // The write may overwrite errno, which the interrupted code could be in the middle of reading.
    errno = savedErrno;
}

} // namespace

bool quitOnSignals()
{
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    auto *notifier =
        new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char byte;
        // Reads until the non-blocking pipe is empty, so several signals give one quit and the
        // notifier stops firing.
        while (read(signalPipe[0], &byte, 1) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        if (sigaction(signal, &action, nullptr) != 0)
            return false;
    return true;
}

} // namespace ridadu
