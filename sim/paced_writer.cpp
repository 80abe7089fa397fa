/*
 * Paces outgoing chunks at serial speed on a single-shot precise timer. enqueue appends a chunk
 * and pumps at once if the queue was idle. pump writes each chunk whose due time has come, and
 * schedule arms the timer for the next one. nextDueNs_ carries the line's time across chunks,
 * including each chunk's pause after it.
 */
#include "sim/paced_writer.h"

#include <algorithm>

namespace ridadu::sim {

namespace {
constexpr qint64 NsPerMs = 1'000'000;
constexpr qint64 BitsPerByte = 10; // start, 8 data, stop
} // namespace

PacedWriter::PacedWriter(Sink sink, int baud, Clock clock, QObject *parent)
    : QObject(parent), sink_(std::move(sink)), clock_(std::move(clock)),
      byteNs_(baud > 0 ? BitsPerByte * 1'000'000'000 / baud : 0)
{
    if (!clock_) {
        elapsed_.start();
        clock_ = [this] { return elapsed_.nsecsElapsed(); };
    }
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &PacedWriter::pump);
}

void PacedWriter::enqueue(const OutputChunk &chunk)
{
    const bool wasIdle = queue_.isEmpty();
    queue_.append(chunk);
    if (wasIdle) {
        // The max with now keeps idle time from building a credit that would let a backlog burst
        // out. A pause still running is kept.
        nextDueNs_ = std::max(nextDueNs_, now());
        pump();
    }
}

void PacedWriter::clear()
{
    queue_.clear();
    sentOfHead_ = 0;
    timer_.stop();
}

void PacedWriter::pump()
{
    const qint64 t = now();
    while (!queue_.isEmpty() && t >= headDueNs()) {
        OutputChunk &head = queue_.front();
        const QByteArrayView rest = QByteArrayView(head.bytes).sliced(sentOfHead_);
        // An empty chunk skips the sink but still applies its pause.
        const qsizetype written = rest.isEmpty() ? 0 : sink_(rest);
        if (!rest.isEmpty() && written <= 0)
            break; // would block; try again next tick
        sentOfHead_ += written;
        // After a partial write the loop goes round again. Fewer bytes remain, so the head's due
        // time moves earlier and it stays due.
        if (sentOfHead_ < head.bytes.size())
            continue;
        nextDueNs_ = t + head.pauseAfterMs * NsPerMs;
        queue_.removeFirst();
        sentOfHead_ = 0;
    }
    schedule(t);
}

qint64 PacedWriter::headDueNs() const
{
    // Example: an 8-byte frame at 9600 baud is due about 8.3 ms after nextDueNs_.
    return nextDueNs_ + (queue_.front().bytes.size() - sentOfHead_) * byteNs_;
}

void PacedWriter::schedule(qint64 nowNs)
{
    if (queue_.isEmpty()) {
        timer_.stop();
        return;
    }
    // Rounded up to whole milliseconds so the timer never fires before the head is due.
    const qint64 untilDueMs = (headDueNs() - nowNs + NsPerMs - 1) / NsPerMs;
    timer_.start(int(untilDueMs > 0 ? untilDueMs : TickMs)); // not yet due, or the sink was full
}

} // namespace ridadu::sim
