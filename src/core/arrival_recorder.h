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
    // every piece in the order it arrived. After MaxPieces pieces or MaxBytes
    // bytes the recorder stops reading: the rest waits for the owner.
    std::vector<TimedBytes> stop();

private:
    // Where a piece lies in kept_, while the thread reads.
    struct Piece {
        qint64 atMs;
        qsizetype from;
        qsizetype length;
    };

    void run();
    bool readWaiting(); // false when the descriptor failed or the limit is reached

    // Room made before the thread starts: it allocates nothing while it reads,
    // so the C library gives it no heap of its own to keep afterwards.
    static constexpr std::size_t MaxPieces = 256;

    const int fd_;
    const QElapsedTimer clock_;
    int wakePipe_[2] = {-1, -1};
    QByteArray kept_;
    std::vector<Piece> pieces_;
    std::thread thread_;
};

} // namespace ridadu
