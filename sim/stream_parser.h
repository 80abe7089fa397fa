#pragma once
// Splits whatever arrives on the line into binary frames, text command lines and
// stray bytes. Any byte stream is accepted; pieces may arrive split across reads.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace ridadu::sim {

struct StreamItem {
    enum class Kind {
        Frame,        // 7B 7B code N payload checksum 7D 7D (checksum not examined here)
        Line,         // text up to and including LF
        Unterminated, // text cut short by a frame start, the length cap or expire()
        BrokenFrame,  // a frame start not closed by 7D 7D where its length says;
                      // only its first byte is consumed so the rest is scanned again
        Stray,        // bytes that start neither a frame nor a line
    };
    Kind kind;
    QByteArray bytes;

    bool operator==(const StreamItem &) const = default;
};

class StreamParser {
public:
    static constexpr int MaxLineLength = 256;

    // Appends the bytes and returns every item they complete, in order.
    QList<StreamItem> feed(QByteArrayView bytes);
    // The line has gone quiet: gives up on whatever is unfinished, so a stray
    // 7B 7B cannot hold back a real frame behind it for good.
    QList<StreamItem> expire();

private:
    QList<StreamItem> parse(bool final);

    QByteArray buffer_;
};

} // namespace ridadu::sim
