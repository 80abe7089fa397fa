#include "core/arrival_recorder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace ridadu {

ArrivalRecorder::ArrivalRecorder(int fd, const QElapsedTimer &clock) : fd_(fd), clock_(clock)
{
    // Without these nothing is kept: the owner reads everything itself, as
    // it does without a recorder. A blocking read could hold stop() forever.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_NONBLOCK) == 0 || ::pipe2(wakePipe_, O_CLOEXEC) != 0)
        return;
    kept_.reserve(MaxBytes);
    pieces_.reserve(MaxPieces);
    thread_ = std::thread([this] { run(); });
}

ArrivalRecorder::~ArrivalRecorder()
{
    stop();
    for (int end : wakePipe_)
        if (end >= 0)
            ::close(end);
}

std::vector<TimedBytes> ArrivalRecorder::stop()
{
    if (thread_.joinable()) {
        const char wake = 1;
        while (::write(wakePipe_[1], &wake, 1) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    std::vector<TimedBytes> arrivals;
    arrivals.reserve(pieces_.size());
    for (const Piece &piece : pieces_)
        arrivals.push_back({piece.atMs, kept_.mid(piece.from, piece.length)});
    pieces_.clear();
    kept_.clear();
    return arrivals;
}

void ArrivalRecorder::run()
{
    pollfd watched[2] = {{fd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    for (;;) {
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[1].revents != 0) {
            readWaiting(); // what came before the owner took over is still ours
            return;
        }
        // A hang-up or error is the owner's to find and report.
        if ((watched[0].revents & POLLIN) == 0 || !readWaiting())
            break;
    }
    // Nothing more to read: wait only for the owner.
    pollfd wake{wakePipe_[0], POLLIN, 0};
    while (::poll(&wake, 1, -1) < 0 && errno == EINTR) {
    }
}

bool ArrivalRecorder::readWaiting()
{
    for (;;) {
        const qsizetype room = MaxBytes - kept_.size();
        if (room <= 0 || pieces_.size() == MaxPieces)
            return false;
        // The descriptor is non-blocking, as the port left it. Appending
        // within the reserved room does not allocate.
        const qsizetype from = kept_.size();
        kept_.resize(from + room);
        const ssize_t n = ::read(fd_, kept_.data() + from, size_t(room));
        kept_.resize(from + std::max<qsizetype>(n, 0));
        if (n > 0) {
            pieces_.push_back({clock_.elapsed(), from, qsizetype(n)});
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

} // namespace ridadu
