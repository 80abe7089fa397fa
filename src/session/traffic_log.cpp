#include "session/traffic_log.h"

#include <QDateTime>
#include <QMetaMethod>

#include <algorithm>

namespace ridadu {

TrafficLog::TrafficLog(int capacity, QObject *parent)
    : QObject(parent), capacity_(std::max(1, capacity)), names_(std::make_shared<IoNames>())
{
    namesHistory_.push_back({0, names_});
    clock_.start();
}

TrafficLog::~TrafficLog() = default;

void TrafficLog::setNames(const IoNames &names)
{
    if (names == *names_)
        return;
    names_ = std::make_shared<const IoNames>(names);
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
    if (int(entries_.size()) >= capacity_) {
        const qint64 freedEnd = entries_.front().bytesAt + entries_.front().byteCount;
        bytes_.erase(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(freedEnd - bytesBegin_));
        bytesBegin_ = freedEnd;
        entries_.pop_front();
        // Names no entry held uses any more go too.
        while (namesHistory_.size() > 1 && namesHistory_[1].firstSequence <= firstSequence())
            namesHistory_.pop_front();
    }
    entries_.push_back({clock_.nsecsElapsed(), QDateTime::currentMSecsSinceEpoch(),
                        bytesBegin_ + qint64(bytes_.size()), quint32(bytes.size()), direction,
                        reason});
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    ++endSequence_;
    if (isSignalConnected(QMetaMethod::fromSignal(&TrafficLog::recorded)))
        emit recorded(at(endSequence_ - 1));
}

const TrafficLog::Stored &TrafficLog::stored(qint64 sequence) const
{
    return entries_[std::size_t(sequence - firstSequence())];
}

const IoNames &TrafficLog::namesFor(qint64 sequence) const
{
    const auto after =
        std::upper_bound(namesHistory_.begin(), namesHistory_.end(), sequence,
                         [](qint64 s, const NamesFrom &from) { return s < from.firstSequence; });
    return *std::prev(after)->names;
}

TrafficEntry TrafficLog::withoutMeaningAt(qint64 sequence) const
{
    const Stored &s = stored(sequence);
    TrafficEntry entry;
    entry.sequence = sequence;
    entry.monotonicNs = s.monotonicNs;
    entry.wallClockMs = s.wallClockMs;
    entry.direction = s.direction;
    if (s.direction != TrafficDirection::Note)
        entry.bytes = storedBytes(s);
    return entry;
}

QByteArray TrafficLog::storedBytes(const Stored &s) const
{
    const auto from = bytes_.begin() + std::ptrdiff_t(s.bytesAt - bytesBegin_);
    QByteArray bytes(qsizetype(s.byteCount), Qt::Uninitialized);
    std::copy(from, from + std::ptrdiff_t(s.byteCount), bytes.begin());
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
        return QString::fromUtf8(storedBytes(s));
    }
    return {};
}

TrafficEntry TrafficLog::at(qint64 sequence) const
{
    TrafficEntry entry = withoutMeaningAt(sequence);
    entry.meaning = meaningOf(sequence, entry.bytes);
    return entry;
}

} // namespace ridadu
