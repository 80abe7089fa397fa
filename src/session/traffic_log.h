#pragma once
// The recent traffic of the line, for a user to read or hand to support: every
// write that went out, every accepted reply and every piece the receive path
// dropped, with its times and what it means. Bounded: the oldest entries go
// once Capacity is reached, so a day of flooding costs no more than an hour.

#include "model/frame_meaning.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <deque>

namespace ridadu {

struct TrafficEntry {
    qint64 sequence = 0;    // counts every entry ever recorded, from 0
    qint64 monotonicNs = 0; // since the log began; never goes back
    qint64 wallClockMs = 0; // since the epoch, UTC
    TrafficDirection direction = TrafficDirection::Sent;
    QByteArray bytes;
    QString meaning;
};

class TrafficLog : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultCapacity = 100'000;

    explicit TrafficLog(int capacity = DefaultCapacity, QObject *parent = nullptr);

    void recordSent(QByteArrayView bytes);
    void recordReceived(QByteArrayView bytes);
    void recordDropped(QByteArrayView bytes, DropReason reason);
    // A finding about the traffic (a route not taken, a change made at the
    // switcher), in among the frames it is about.
    void recordNote(const QString &note);

    // Names used in the meanings of entries recorded from now on.
    void setNames(const IoNames &names) { names_ = names; }
    const IoNames &names() const { return names_; }

    int size() const { return int(entries_.size()); }
    // The entries held run from firstSequence() up to endSequence() - 1.
    qint64 firstSequence() const { return endSequence_ - qint64(entries_.size()); }
    qint64 endSequence() const { return endSequence_; }
    // sequence must lie in [firstSequence(), endSequence()).
    const TrafficEntry &at(qint64 sequence) const
    {
        return entries_[std::size_t(sequence - firstSequence())];
    }

signals:
    // Every entry as it is recorded.
    void recorded(const ridadu::TrafficEntry &entry);

private:
    void record(TrafficDirection direction, QByteArrayView bytes, QString meaning);

    int capacity_;
    std::deque<TrafficEntry> entries_;
    qint64 endSequence_ = 0;
    QElapsedTimer clock_;
    IoNames names_;
};

} // namespace ridadu
