/*
 * Splits the incoming byte stream into items in one pass over a buffer that keeps whatever is
 * still unfinished. feed() appends and parses with waiting allowed, while expire() parses the same
 * buffer with waiting forbidden. Each call returns only the items it completes and drops the
 * consumed bytes from the front of the buffer, so a frame or line split across reads is joined on
 * a later call.
 */
#include "sim/stream_parser.h"

#include "core/frame_format.h"

#include <cstdint>
#include <utility>

namespace ridadu::sim {

namespace {

bool isLetter(std::uint8_t b)
{
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

using Kind = StreamItem::Kind;

} // namespace

QList<StreamItem> StreamParser::feed(QByteArrayView bytes)
{
    buffer_.append(bytes);
    return parse(false);
}

QList<StreamItem> StreamParser::expire()
{
    return parse(true);
}

QList<StreamItem> StreamParser::parse(bool final)
{
    QList<StreamItem> items;
    QByteArray stray;
    // Any stray bytes gathered so far are flushed before the next item, so items come out in the
    // order their bytes arrived.
    auto push = [&](Kind kind, QByteArray bytes) {
        if (!stray.isEmpty())
            items.append({Kind::Stray, std::exchange(stray, {})});
        items.append({kind, std::move(bytes)});
    };

    const auto *data = reinterpret_cast<const std::uint8_t *>(buffer_.constData());
    const qsizetype size = buffer_.size();
    qsizetype pos = 0;
    while (pos < size) {
        const std::uint8_t *d = data + pos;
        const qsizetype avail = size - pos;
        const auto chunk = [&](qsizetype n) {
            return QByteArray(reinterpret_cast<const char *>(d), n);
        };

        // A lone 7B at the end of the buffer counts as a possible frame start only while waiting
        // is allowed; after expire() it falls through and becomes a stray byte.
        if (d[0] == FrameOpen && (avail < 2 ? !final : d[1] == FrameOpen)) {
            // The length byte at index 3 plus the fixed framing overhead gives the whole frame
            // size; -1 means the length byte has not arrived yet.
            const qsizetype length = avail >= 4 ? d[3] + FrameOverhead : -1;
            if (length < 0 || avail < length) {
                if (!final)
                    break; // wait for the rest
                // On expire() the whole remainder is reported for the log, but only its first byte
                // is consumed, so a real frame inside it is still found on the next step.
                push(Kind::BrokenFrame, chunk(avail));
                ++pos;
                continue;
            }
            if (d[length - 2] == FrameClose && d[length - 1] == FrameClose) {
                push(Kind::Frame, chunk(length));
                pos += length;
            } else {
                push(Kind::BrokenFrame, chunk(length));
                ++pos;
            }
            continue;
        }

        // A text line ends at LF (Line), or without one just before a 7B 7B pair or at 256 bytes
        // (Unterminated); the pair itself stays for the frame branch.
        if (isLetter(d[0])) {
            qsizetype end = -1;
            Kind kind = Kind::Unterminated;
            for (qsizetype i = 0; i < avail; ++i) {
                if (d[i] == '\n') {
                    end = i + 1;
                    kind = Kind::Line;
                    break;
                }
                if (d[i] == FrameOpen && i + 1 < avail && d[i + 1] == FrameOpen) {
                    end = i;
                    break;
                }
                if (i + 1 == MaxLineLength) {
                    end = i + 1;
                    break;
                }
            }
            if (end < 0) {
                if (!final)
                    break; // no LF yet (a 7B at the very end may still open a frame)
                end = avail;
            }
            push(kind, chunk(end));
            pos += end;
            continue;
        }

        // Stray bytes never wait for more input; they are consumed at once.
        stray.append(char(d[0]));
        ++pos;
    }
    if (!stray.isEmpty())
        items.append({Kind::Stray, stray});
    // Only the scanned prefix is dropped; an incomplete frame or line stays buffered for the next
    // feed() or expire().
    buffer_.remove(0, pos);
    return items;
}

} // namespace ridadu::sim
