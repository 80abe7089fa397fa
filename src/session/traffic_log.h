#pragma once
// The recent traffic of the line, for a user to read or hand to support: every
// write that went out, every accepted reply and every piece the receive path
// dropped, with its times and what it means. Bounded: the oldest entries go
// once Capacity is reached, so a day of flooding costs no more than an hour.
// An entry keeps only its bytes, times and direction; its meaning is worked
// out when it is read, with the names that were in use when it was recorded,
// so a full log costs little more than the bytes it holds. Bytes the line
// repeats (the same status, a stuck device's flood) are held once.

#include "model/frame_meaning.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>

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
    ~TrafficLog() override;

    void recordSent(QByteArrayView bytes);
    void recordReceived(QByteArrayView bytes);
    void recordDropped(QByteArrayView bytes, DropReason reason);
    // A finding about the traffic (a route not taken, a change made at the
    // switcher), in among the frames it is about.
    void recordNote(const QString &note);

    // Names used in the meanings of entries recorded from now on.
    void setNames(const IoNames &names);
    const IoNames &names() const { return *names_; }

    int size() const { return int(entries_.size()); }
    // The entries held run from firstSequence() up to endSequence() - 1.
    qint64 firstSequence() const { return endSequence_ - qint64(entries_.size()); }
    qint64 endSequence() const { return endSequence_; }
    // sequence must lie in [firstSequence(), endSequence()).
    TrafficEntry at(qint64 sequence) const;
    // As at(), with the meaning left empty: for readers that do not show it.
    TrafficEntry withoutMeaningAt(qint64 sequence) const;
    QString meaningAt(qint64 sequence) const;
    // The bytes held for the entries, each repeated piece counted once.
    qint64 bytesHeld() const { return qint64(bytes_.size()); }

signals:
    // Every entry as it is recorded, meaning included; worked out only while
    // something listens.
    void recorded(const ridadu::TrafficEntry &entry);

private:
    struct Stored {
        qint64 monotonicNs;
        // The piece's running index, cut to 32 bits: 16 bytes an entry. The
        // pieces held never span more than the capacity and a window.
        quint32 piece;
        TrafficDirection direction;
        DropReason reason;
    };
    // The wall clock as the monotonic one plus an offset, which changes only
    // when the system's clock is set or stepped: an entry need not keep both.
    struct ClockFrom {
        qint64 firstSequence;
        qint64 wallMinusMonotonicNs;
    };
    // Bytes held once for every entry that has them.
    struct Piece {
        qint64 bytesAt; // running offset into bytes_
        quint32 byteCount;
        quint32 users;
    };
    // How many of the newest pieces a new entry's bytes are looked for among.
    // Only recent ones: an old piece in use would hold every later one.
    static constexpr int RepeatWindow = 32;
    struct NamesFrom {
        qint64 firstSequence;
        std::shared_ptr<const IoNames> names;
    };

    void record(TrafficDirection direction, QByteArrayView bytes, DropReason reason = {});
    const Stored &stored(qint64 sequence) const;
    Piece &piece(quint32 index) { return pieces_[quint32(index - quint32(piecesBegin_))]; }
    const Piece &piece(quint32 index) const
    {
        return pieces_[quint32(index - quint32(piecesBegin_))];
    }
    // The piece holding bytes: a recent one with the same bytes, or a new one.
    quint32 pieceFor(QByteArrayView bytes);
    void forgetOldest();
    QByteArray storedBytes(const Stored &s) const;
    const IoNames &namesFor(qint64 sequence) const;
    qint64 wallClockMsOf(qint64 sequence) const;
    QString meaningOf(qint64 sequence, const QByteArray &bytes) const;

    int capacity_;
    std::deque<Stored> entries_;
    std::deque<Piece> pieces_;
    qint64 piecesBegin_ = 0; // the running index of pieces_.front()
    // Every piece's bytes, back to back, in the order of pieces_.
    std::deque<char> bytes_;
    qint64 bytesBegin_ = 0; // the running offset of bytes_.front()
    qint64 endSequence_ = 0;
    QElapsedTimer clock_;
    std::shared_ptr<const IoNames> names_;
    // Each set of names with the first sequence it was used for, oldest first.
    std::deque<NamesFrom> namesHistory_;
    std::deque<ClockFrom> clockHistory_; // the same, for the wall clock's offset
};

} // namespace ridadu
