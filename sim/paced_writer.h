#pragma once
// Hands bytes to a sink no faster than a serial line would carry them (10 bit
// times per byte, 8N1), since a pseudo-terminal delivers everything at once.
// Each chunk (a frame, or a piece a fault option makes) goes out in one write
// when its last byte would have left the line. Written byte by byte instead, a
// machine busy enough to hold this process back for 30 ms would split a frame
// in two, because the program closes a frame after 30 ms of silence.

#include "sim/reply_policy.h"

#include <QByteArrayView>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

namespace ridadu::sim {

class PacedWriter : public QObject {
    Q_OBJECT
public:
    static constexpr int TickMs = 10; // retry after the sink was full

    // Takes the bytes it can and returns how many (0 when it would block).
    using Sink = std::function<qsizetype(QByteArrayView)>;
    // Monotonic nanoseconds.
    using Clock = std::function<qint64()>;

    // baud 0 means unpaced: everything goes out at once (pauses still hold).
    PacedWriter(Sink sink, int baud, Clock clock = {}, QObject *parent = nullptr);

    void enqueue(const OutputChunk &chunk);
    bool isIdle() const { return queue_.isEmpty(); }
    // Drops everything not yet written.
    void clear();

    // Writes whatever is due by now; the timer calls this, tests may call it directly.
    void pump();

private:
    // When the head chunk's last byte would have left the line.
    qint64 headDueNs() const;
    qint64 now() const { return clock_(); }
    void schedule(qint64 nowNs);

    Sink sink_;
    Clock clock_;
    QElapsedTimer elapsed_;
    QTimer timer_;
    qint64 byteNs_;
    qint64 nextDueNs_ = 0; // when the next byte may go out
    QList<OutputChunk> queue_;
    qsizetype sentOfHead_ = 0;
};

} // namespace ridadu::sim
