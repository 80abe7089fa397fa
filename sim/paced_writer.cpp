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
    while (!queue_.isEmpty() && t >= nextDueNs_) {
        OutputChunk &head = queue_.front();
        const qsizetype left = head.bytes.size() - sentOfHead_;
        const qsizetype due = byteNs_ > 0 ? std::min(left, (t - nextDueNs_) / byteNs_ + 1) : left;
        const qsizetype written =
            due > 0 ? sink_(QByteArrayView(head.bytes).sliced(sentOfHead_, due)) : 0;
        if (due > 0 && written <= 0)
            break; // would block; try again next tick
        sentOfHead_ += written;
        nextDueNs_ += written * byteNs_;
        if (sentOfHead_ < head.bytes.size())
            continue;
        nextDueNs_ = std::max(nextDueNs_, t) + head.pauseAfterMs * NsPerMs;
        queue_.removeFirst();
        sentOfHead_ = 0;
    }
    schedule(t);
}

void PacedWriter::schedule(qint64 nowNs)
{
    if (queue_.isEmpty()) {
        timer_.stop();
        return;
    }
    const qint64 untilDueMs = (nextDueNs_ - nowNs + NsPerMs - 1) / NsPerMs;
    const bool waitingForPause = byteNs_ == 0 && untilDueMs > 0;
    timer_.start(int(waitingForPause ? untilDueMs : std::max<qint64>(untilDueMs, TickMs)));
}

} // namespace ridadu::sim
