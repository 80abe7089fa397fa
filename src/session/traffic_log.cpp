/*
 * Stores each entry as a monotonic time, a direction, a drop reason and the index of a piece of
 * bytes. pieceFor shares a piece among entries with equal bytes when it is one of the newest
 * RepeatWindow pieces, so repeated traffic costs its bytes once. The names and the
 * wall-minus-monotonic clock offset are kept as histories, each item with the first sequence it
 * covers. inForceAt finds the item for a sequence when an entry is rebuilt. Once capacity is
 * reached, forgetOldest drops the oldest entry, frees unused pieces from the front and trims
 * history items that no held entry needs. Meaning is worked out only on read, or on record while
 * recorded has a listener.
 */
#include "session/traffic_log.h"

#include <QMetaMethod>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace ridadu {

namespace {
// A jump of the wall clock smaller than this is taken for the time between
// reading the two clocks.
constexpr qint64 ClockStepNs = 1'000'000;

qint64 wallClockNs()
{
    // Seconds and nanoseconds folded into nanoseconds since the epoch: 2 s and 5 ns give
    // 2'000'000'005.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The last item of history (ordered by firstSequence) that began at or before sequence.
template <typename History> const auto &inForceAt(const History &history, qint64 sequence)
{
    // upper_bound finds the first item that begins after sequence, and the item before it is the
    // one in force. With items at 0, 10 and 25 and sequence 12, upper_bound lands on 25 and
    // std::prev gives 10. This needs the front item to begin at or before every held sequence,
    // which forgetOldest's trimming keeps.
    return *std::prev(
        std::upper_bound(history.begin(), history.end(), sequence,
                         [](qint64 s, const auto &from) { return s < from.firstSequence; }));
}
} // namespace

TrafficLog::TrafficLog(int capacity, QObject *parent)
    : QObject(parent), capacity_(std::max(1, capacity)), names_(std::make_shared<IoNames>())
{
    // The history starts with an item at sequence 0, so namesFor always finds an item in force.
    namesHistory_.push_back({0, names_});
    clock_.start();
}

TrafficLog::~TrafficLog() = default;

void TrafficLog::setNames(const IoNames &names)
{
    if (names == *names_)
        return;
    names_ = std::make_shared<const IoNames>(names);
    // When nothing was recorded since the last change, that item covers no entry and is replaced.
    // For example, two calls at endSequence 7 leave a single item at 7.
    if (namesHistory_.back().firstSequence == endSequence_)
        namesHistory_.back().names = names_;
    else
        namesHistory_.push_back({endSequence_, names_});
}

void TrafficLog::recordSent(QByteArrayView bytes)
{
    record(TrafficDirection::Sent, bytes);
}

void TrafficLog::recordReceived(QByteArrayView bytes)
{
    record(TrafficDirection::Received, bytes);
}

void TrafficLog::recordDropped(QByteArrayView bytes, DropReason reason)
{
    record(TrafficDirection::Dropped, bytes, reason);
}

void TrafficLog::recordNote(const QString &note)
{
    // Kept where the bytes go, as UTF-8; a note has no bytes of its own.
    record(TrafficDirection::Note, note.toUtf8());
}

void TrafficLog::record(TrafficDirection direction, QByteArrayView bytes, DropReason reason)
{
    // Room is made before the push, so entries_ never grows past capacity_.
    if (int(entries_.size()) >= capacity_)
        forgetOldest();
    const qint64 monotonicNs = clock_.nsecsElapsed();
    const qint64 offset = wallClockNs() - monotonicNs;
    // Read one after the other, the two clocks differ by a little: only a set
    // or stepped clock makes a new offset.
    if (clockHistory_.empty() ||
        std::abs(offset - clockHistory_.back().wallMinusMonotonicNs) >= ClockStepNs)
        clockHistory_.push_back({endSequence_, offset});
    // Only the monotonic time is kept, and wallClockMsOf rebuilds the wall time from the offset
    // history.
    entries_.push_back({monotonicNs, pieceFor(bytes), direction, reason});
    ++endSequence_;
    // at() works out the meaning, which is costly, so it is built only while something listens.
    if (isSignalConnected(QMetaMethod::fromSignal(&TrafficLog::recorded)))
        emit recorded(at(endSequence_ - 1));
}

quint32 TrafficLog::pieceFor(QByteArrayView bytes)
{
    const qint64 end = piecesBegin_ + qint64(pieces_.size());
    // The search runs from the newest piece back over at most RepeatWindow pieces, never before
    // piecesBegin_. With end 100 and piecesBegin_ 90, k runs from 99 down to 90.
    for (qint64 k = end - 1; k >= std::max(piecesBegin_, end - RepeatWindow); --k) {
        Piece &p = piece(quint32(k));
        const auto from = bytes_.begin() + std::ptrdiff_t(p.bytesAt - bytesBegin_);
        // A matching piece gains a user and no bytes are added.
        if (p.byteCount == quint32(bytes.size()) && std::equal(bytes.begin(), bytes.end(), from)) {
            ++p.users;
            return quint32(k);
        }
    }
    // The new piece begins at the running offset just past the bytes held, and its running index
    // is end.
    pieces_.push_back({bytesBegin_ + qint64(bytes_.size()), quint32(bytes.size()), 1});
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return quint32(end);
}

void TrafficLog::forgetOldest()
{
    // The dropped entry's piece loses one user.
    --piece(entries_.front().piece).users;
    entries_.pop_front();
    // Pieces go in the order they came; a recent one still in use holds only
    // the few that came after it.
    while (!pieces_.empty() && pieces_.front().users == 0) {
        // Pieces and their bytes are stored in the same order, so the front piece's bytes are the
        // front of bytes_.
        bytes_.erase(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(pieces_.front().byteCount));
        bytesBegin_ += pieces_.front().byteCount;
        pieces_.pop_front();
        ++piecesBegin_;
    }
    // Names and clock offsets no entry held uses any more go too.
    while (namesHistory_.size() > 1 && namesHistory_[1].firstSequence <= firstSequence())
        namesHistory_.pop_front();
    while (clockHistory_.size() > 1 && clockHistory_[1].firstSequence <= firstSequence())
        clockHistory_.pop_front();
}

const TrafficLog::Stored &TrafficLog::stored(qint64 sequence) const
{
    // sequence must lie in [firstSequence(), endSequence()), or the index falls outside entries_.
    return entries_[std::size_t(sequence - firstSequence())];
}

const IoNames &TrafficLog::namesFor(qint64 sequence) const
{
    return *inForceAt(namesHistory_, sequence).names;
}

qint64 TrafficLog::wallClockMsOf(qint64 sequence) const
{
    const qint64 ns =
        stored(sequence).monotonicNs + inForceAt(clockHistory_, sequence).wallMinusMonotonicNs;
    // Integer division truncates to whole milliseconds.
    return ns / 1'000'000;
}

TrafficEntry TrafficLog::withoutMeaningAt(qint64 sequence) const
{
    const Stored &s = stored(sequence);
    TrafficEntry entry;
    entry.sequence = sequence;
    entry.monotonicNs = s.monotonicNs;
    entry.wallClockMs = wallClockMsOf(sequence);
    entry.direction = s.direction;
    // A note's bytes are its text, so they are left out of entry.bytes.
    if (s.direction != TrafficDirection::Note)
        entry.bytes = storedBytes(s);
    return entry;
}

QByteArray TrafficLog::storedBytes(const Stored &s) const
{
    const Piece &p = piece(s.piece);
    const auto from = bytes_.begin() + std::ptrdiff_t(p.bytesAt - bytesBegin_);
    QByteArray bytes(qsizetype(p.byteCount), Qt::Uninitialized);
    std::copy(from, from + std::ptrdiff_t(p.byteCount), bytes.begin());
    return bytes;
}

QString TrafficLog::meaningAt(qint64 sequence) const
{
    return meaningOf(sequence, withoutMeaningAt(sequence).bytes);
}

QString TrafficLog::meaningOf(qint64 sequence, const QByteArray &bytes) const
{
    const Stored &s = stored(sequence);
    switch (s.direction) {
    case TrafficDirection::Sent:
        return sentMeaning(bytes, &namesFor(sequence));
    case TrafficDirection::Received:
        return receivedMeaning(bytes, &namesFor(sequence));
    case TrafficDirection::Dropped:
        return droppedMeaning(bytes, s.reason);
    case TrafficDirection::Note:
        // A note's text is read from the store, because the bytes passed in are empty for a note.
        return QString::fromUtf8(storedBytes(s));
    }
    return {};
}

TrafficEntry TrafficLog::at(qint64 sequence) const
{
    TrafficEntry entry = withoutMeaningAt(sequence);
    // The bytes already copied are reused, so the piece is not copied a second time.
    entry.meaning = meaningOf(sequence, entry.bytes);
    return entry;
}

} // namespace ridadu
