#pragma once
// Reads a descriptor on a thread of its own while the thread that owns it is
// busy (building the window), and keeps each piece that arrives with the time
// it arrived, so the receive path can still tell pieces apart by the quiet
// between them. Reads at most MaxBytes; the rest waits in the kernel for the
// owner, after what was kept.

#include <QByteArray>
#include <QElapsedTimer>

#include <thread>
#include <vector>

namespace ridadu {

struct TimedBytes {
    qint64 atMs = 0; // on the clock given to the recorder
    QByteArray bytes;
};

class ArrivalRecorder {
public:
    static constexpr qsizetype MaxBytes = 64 * 1024;

    // Starts reading fd at once; clock stamps each piece.
    ArrivalRecorder(int fd, const QElapsedTimer &clock);
    ~ArrivalRecorder();
    ArrivalRecorder(const ArrivalRecorder &) = delete;
    ArrivalRecorder &operator=(const ArrivalRecorder &) = delete;

    // Stops reading, after taking what is already waiting, and hands over
    // every piece in the order it arrived.
    std::vector<TimedBytes> stop();

private:
    void run();
    bool readWaiting(); // false when the descriptor failed or the limit is reached

    const int fd_;
    const QElapsedTimer clock_;
    int wakePipe_[2] = {-1, -1};
    qsizetype kept_ = 0;
    std::vector<TimedBytes> arrivals_;
    std::thread thread_;
};

} // namespace ridadu
