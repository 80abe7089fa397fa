/*
 * Turns one piece of serial traffic into a single readable line. A sent write is tried first as a
 * binary frame, then as a CRLF text line, and is otherwise reported only by its length. A received
 * reply must run from opening braces to closing braces. Dropped bytes are described by the drop
 * reason. A frame is sliced into a FrameView, and its code and payload pick the wording. A known
 * code with a payload of the wrong size is called malformed or short rather than guessed at. Notes
 * for a wrong length byte, a wrong checksum and extra bytes after the frame are appended, so one
 * line can carry several.
 */
#include "model/frame_meaning.h"

#include "core/frame_format.h"
#include "core/hex_text.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace ridadu {

namespace {

// The router's port count: an output mask has one bit per port, a status reply is read as at most
// this many bytes, and names are looked up only for numbers 1..Ports.
constexpr int Ports = 8;
// EDID moves in 16-byte chunks, so an offset that is a multiple of 16 is shown as a chunk number
// out of EdidChunks, which covers offsets 0..255.
constexpr int EdidChunkBytes = 16;
constexpr int EdidChunks = 16;

// The views point into the caller's bytes without owning them, so the bytes must outlive the
// FrameView; all of its views are cut by viewOf.
struct FrameView {
    std::uint8_t code = 0;
    QByteArrayView payload; // what lies between the length byte and the checksum
    QByteArrayView frame;   // braces to braces
    // Only sentFrame sets this above zero; replies are always taken whole.
    qsizetype trailing = 0; // bytes written after the closing braces
};

// Reads the byte as unsigned, so bytes 0x80..0xFF compare and print as 128..255 rather than as
// negative chars. It does no bounds check, so callers size-check first.
std::uint8_t byteAt(QByteArrayView bytes, qsizetype i)
{
    return static_cast<std::uint8_t>(bytes[i]);
}

// True when two FrameOpen bytes start at i; the size test keeps i + 1 in range.
bool opensAt(QByteArrayView bytes, qsizetype i)
{
    return bytes.size() >= i + 2 && byteAt(bytes, i) == FrameOpen &&
           byteAt(bytes, i + 1) == FrameOpen;
}

// Same test as opensAt for the two FrameClose bytes; a negative i is refused rather than read.
bool closesAt(QByteArrayView bytes, qsizetype i)
{
    return i >= 0 && bytes.size() >= i + 2 && byteAt(bytes, i) == FrameClose &&
           byteAt(bytes, i + 1) == FrameClose;
}

// Assumes the layout used throughout this file: two opening bytes, the code at 2, the length byte
// at 3, the payload, then the checksum and two closing bytes. That is why the payload starts at 4
// with 7 bytes outside it. The payload size comes from the real frame size, not the length byte,
// and integrityNote reports when the two disagree.
FrameView viewOf(QByteArrayView frame, qsizetype trailing)
{
    FrameView view;
    view.code = byteAt(frame, 2);
    view.payload = frame.sliced(4, frame.size() - 7);
    view.frame = frame;
    view.trailing = trailing;
    return view;
}

// Braces to braces, as the receive path accepts a reply.
std::optional<FrameView> bracedFrame(QByteArrayView bytes)
{
    // Refuses a frame shorter than FrameOverhead or one without braces at both ends; the length
    // byte and checksum are not checked here, they only add notes later.
    if (bytes.size() < FrameOverhead || !opensAt(bytes, 0) || !closesAt(bytes, bytes.size() - 2))
        return std::nullopt;
    return viewOf(bytes, 0);
}

// A sent write: the length byte says where the frame ends, and a few commands
// carry fixed bytes after it in the same write.
std::optional<FrameView> sentFrame(QByteArrayView bytes)
{
    if (bytes.size() >= FrameOverhead && opensAt(bytes, 0)) {
        // Example: a length byte of 2 makes the frame 2 + FrameOverhead bytes long; if the write
        // is longer and closing braces sit at that point, everything after them counts as
        // trailing.
        const qsizetype length = byteAt(bytes, 3) + FrameOverhead;
        // The test is strictly less than, so a write that ends exactly at the frame's end goes to
        // bracedFrame and gets the same view with nothing trailing. When the length byte misleads,
        // the whole write may still be taken braces to braces, and integrityNote then names the
        // mismatch.
        if (length < bytes.size() && closesAt(bytes, length - 2))
            return viewOf(bytes.first(length), bytes.size() - length);
    }
    return bracedFrame(bytes);
}

// Gives "input 3" or "input 3 Blu-ray". A name is added only for numbers 1..Ports with a non-empty
// entry, so an out-of-range number still prints, just unnamed.
QString named(const QString &what, int number, const std::array<QString, Ports> *names)
{
    QString text = QStringLiteral("%1 %2").arg(what).arg(number);
    if (names && number >= 1 && number <= Ports && !(*names)[number - 1].isEmpty())
        text += u' ' + (*names)[number - 1];
    return text;
}

QString input(int number, const IoNames *names)
{
    return named(QStringLiteral("input"), number, names ? &names->inputs : nullptr);
}

// Bit k of the mask is output k+1: mask 0x13 sets bits 0, 1 and 4 and reads "outputs 1, 2, 5", one
// bit gives "output 3", and no bits give "no outputs". named gets an empty word here, and trimmed
// drops the blank it leaves before the number.
QString outputs(std::uint8_t mask, const IoNames *names)
{
    QStringList list;
    for (int k = 0; k < Ports; ++k)
        if (mask & (1u << k))
            list.append(named(QString(), k + 1, names ? &names->outputs : nullptr).trimmed());
    if (list.isEmpty())
        return QStringLiteral("no outputs");
    return (list.size() == 1 ? QStringLiteral("output ") : QStringLiteral("outputs ")) +
           list.join(QStringLiteral(", "));
}

// Payload byte 0 is the zero-based input and byte 1 the byte offset into the EDID; offset 48 reads
// "chunk 4/16", while an offset off a 16-byte boundary is shown in hex. Callers ensure at least
// two payload bytes.
QString edidChunk(QByteArrayView payload)
{
    const int offset = byteAt(payload, 1);
    QString text = QStringLiteral("input %1, chunk ").arg(byteAt(payload, 0) + 1);
    if (offset % EdidChunkBytes != 0)
        return text + QStringLiteral("at offset %1").arg(prefixedHexByte(offset));
    return text + QStringLiteral("%1/%2").arg(offset / EdidChunkBytes + 1).arg(EdidChunks);
}

// Needs three payload bytes: the chip, shown one-based, then the device and register, both shown
// in hex.
QString registerAt(QByteArrayView payload)
{
    return QStringLiteral("chip %1 dev %2 reg %3")
        .arg(byteAt(payload, 0) + 1)
        .arg(prefixedHexByte(byteAt(payload, 1)), prefixedHexByte(byteAt(payload, 2)));
}

// An exact match: the size must equal the list's length and every byte must match in order.
bool payloadIs(QByteArrayView payload, std::initializer_list<std::uint8_t> expected)
{
    if (payload.size() != qsizetype(expected.size()))
        return false;
    qsizetype i = 0;
    for (auto b : expected)
        if (byteAt(payload, i++) != b)
            return false;
    return true;
}

// kind lets the same wording serve unknown codes ("command", "reply") and known codes with a bad
// payload ("malformed: command", "short: reply").
QString unknownCode(const FrameView &f, const char *kind)
{
    return QStringLiteral("%1 code %2, %3 payload bytes")
        .arg(QLatin1String(kind), prefixedHexByte(f.code))
        .arg(f.payload.size());
}

// Each known code accepts exactly one payload size or pattern. Any other payload breaks out of the
// switch and is labelled malformed, while an unknown code goes straight to unknownCode.
// ConnectionCheck is named whatever its payload.
QString sentFrameMeaning(const FrameView &f, const IoNames *names)
{
    const QByteArrayView p = f.payload;
    const auto n = p.size();
    switch (f.code) {
    // The Route payload is the zero-based input followed by a bit mask of outputs.
    case code::Route:
        if (n == 2)
            return QStringLiteral("route %1 → %2")
                .arg(input(byteAt(p, 0) + 1, names), outputs(byteAt(p, 1), names));
        break;
    case code::SavePreset:
    case code::RecallPreset:
        if (n == 1)
            return QStringLiteral("%1 preset %2")
                .arg(f.code == code::SavePreset ? QStringLiteral("save") : QStringLiteral("recall"))
                .arg(byteAt(p, 0) + 1);
        break;
    case code::ConnectionCheck:
        return QStringLiteral("connection check");
    case code::NetworkAddress:
        if (payloadIs(p, {0x01}))
            return QStringLiteral("network address: automatic");
        // A static address is a 0 byte followed by the four address bytes, printed in order.
        if (n == 5 && byteAt(p, 0) == 0)
            return QStringLiteral("network address: static %1.%2.%3.%4")
                .arg(byteAt(p, 1))
                .arg(byteAt(p, 2))
                .arg(byteAt(p, 3))
                .arg(byteAt(p, 4));
        break;
    case code::EdidMode:
        if (payloadIs(p, {0x00, 0x00}))
            return QStringLiteral("enter EDID mode");
        if (payloadIs(p, {0x01, 0x01}))
            return QStringLiteral("leave EDID mode");
        break;
    case code::EdidRead:
        if (n == 2)
            return QStringLiteral("EDID read ") + edidChunk(p);
        break;
    case code::EdidWrite:
        // A write carries the two chunk-position bytes plus EdidChunkBytes data bytes.
        if (n == 2 + EdidChunkBytes)
            return QStringLiteral("EDID write ") + edidChunk(p);
        break;
    case code::RegisterRead:
        if (n == 3)
            return QStringLiteral("register read ") + registerAt(p);
        break;
    case code::RegisterWrite:
        if (n == 4)
            return QStringLiteral("register write %1 = %2")
                .arg(registerAt(p), prefixedHexByte(byteAt(p, 3)));
        break;
    case code::Reset:
        if (payloadIs(p, {0x01}))
            return QStringLiteral("reset");
        break;
    default:
        return unknownCode(f, "command");
    }
    return unknownCode(f, "malformed: command");
}

QString statusMeaning(QByteArrayView p, const IoNames *names)
{
    QStringList pairs;
    // One byte per output, each the zero-based input that feeds it; at most Ports bytes are read,
    // and any beyond are neither shown nor mentioned.
    const qsizetype shown = std::min<qsizetype>(p.size(), Ports);
    for (int k = 0; k < shown; ++k) {
        QString output = QString::number(k + 1);
        QString source = QString::number(byteAt(p, k) + 1);
        if (names && !names->outputs[std::size_t(k)].isEmpty())
            output += u' ' + names->outputs[std::size_t(k)];
        const int in = byteAt(p, k);
        // The input name is looked up only when the byte is below Ports, since a byte up to 255
        // would index past the array; the number is shown either way.
        if (names && in < Ports && !names->inputs[std::size_t(in)].isEmpty())
            source += u' ' + names->inputs[std::size_t(in)];
        pairs.append(output + u'←' + source);
    }
    QString text = QStringLiteral("status: ") + pairs.join(u' ');
    // Example: payload 00 00 02 gives "status: 1←1 2←1 3←3 (short: 3 of 8 outputs)".
    if (shown < Ports)
        text += QStringLiteral(" (short: %1 of 8 outputs)").arg(shown);
    return text;
}

// Replies are matched against at least the needed size rather than exactly it, so extra bytes are
// tolerated and too few fall to "short: reply". EdidMode, EdidReadFailed and EdidWrite replies are
// named without reading the payload.
QString receivedFrameMeaning(const FrameView &f, const IoNames *names)
{
    const QByteArrayView p = f.payload;
    const auto n = p.size();
    switch (f.code) {
    case code::Route:
        if (n >= 2)
            return QStringLiteral("routed: %1 → %2")
                .arg(input(byteAt(p, 0) + 1, names), outputs(byteAt(p, 1), names));
        break;
    case code::FullStatus:
        return statusMeaning(p, names);
    case code::EdidMode:
        return QStringLiteral("mode acknowledged");
    case code::EdidRead:
        if (n >= 2)
            return QStringLiteral("EDID data ") + edidChunk(p) +
                   (n == 2 + EdidChunkBytes ? QString()
                                            : QStringLiteral(" (%1 data bytes)").arg(n - 2));
        break;
    case code::EdidReadFailed:
        return QStringLiteral("EDID read failed");
    case code::EdidWrite:
        return QStringLiteral("EDID chunk written");
    case code::RegisterRead:
        if (n >= 4)
            return QStringLiteral("register read %1 = %2")
                .arg(registerAt(p), prefixedHexByte(byteAt(p, 3)));
        break;
    default:
        return unknownCode(f, "reply");
    }
    return unknownCode(f, "short: reply");
}

// What the frame's own length byte and checksum say, when they disagree with it.
QString integrityNote(const FrameView &f)
{
    QString note;
    // The payload size the frame really has. For frames cut by sentFrame it equals the length byte
    // by construction, so only the checksum note can appear there.
    const qsizetype n = f.frame.size() - FrameOverhead;
    if (byteAt(f.frame, 3) != n)
        note +=
            QStringLiteral(" (length byte says %1, frame has %2)").arg(byteAt(f.frame, 3)).arg(n);
    // The checksum byte sits just before the two closing bytes.
    const qsizetype checksumAt = f.frame.size() - 3;
    if (byteAt(f.frame, checksumAt) != frameChecksum(f.frame, checksumAt))
        note += QStringLiteral(" (bad checksum)");
    return note;
}

QString trailingNote(QByteArrayView bytes, qsizetype trailing)
{
    if (trailing == 0)
        return {};
    const QByteArrayView tail = bytes.last(trailing);
    // All-zero tails are reported apart from tails holding any other bytes.
    const bool zeros = std::all_of(tail.begin(), tail.end(), [](char c) { return c == 0; });
    return zeros ? QStringLiteral(" + %1 zero bytes").arg(trailing)
                 : QStringLiteral(" + %1 more bytes").arg(trailing);
}

// "bc" for the line "bc \r\n"; nothing when the bytes are not one text line.
std::optional<QString> textLine(QByteArrayView bytes)
{
    // Needs CRLF at the end and only printable ASCII (0x20..0x7E) before it; a byte of 0x80 or
    // more fails whether char is signed or not. A bare CRLF gives an empty line, not nothing.
    if (!bytes.endsWith("\r\n"))
        return std::nullopt;
    const QByteArrayView body = bytes.chopped(2);
    for (char c : body)
        if (c < 0x20 || c > 0x7E)
            return std::nullopt;
    return QString::fromLatin1(body).trimmed();
}

} // namespace

QString sentMeaning(QByteArrayView bytes, const IoNames *names)
{
    // A frame reading is tried before a text reading, so a write that parses as a frame is never
    // shown as text.
    if (const auto f = sentFrame(bytes))
        return sentFrameMeaning(*f, names) + integrityNote(*f) + trailingNote(bytes, f->trailing);
    if (const auto text = textLine(bytes))
        return QStringLiteral("text: ") + *text;
    return QStringLiteral("not a frame: %1 bytes").arg(bytes.size());
}

QString receivedMeaning(QByteArrayView bytes, const IoNames *names)
{
    if (const auto f = bracedFrame(bytes))
        return receivedFrameMeaning(*f, names) + integrityNote(*f);
    // When bracedFrame refuses the bytes but isAcceptedFrame still takes them, only the code byte
    // is read, and the five-byte minimum keeps index 2 in range.
    if (bytes.size() >= 5 &&
        isAcceptedFrame(reinterpret_cast<const std::uint8_t *>(bytes.data()), int(bytes.size())))
        return QStringLiteral("reply code %1, short frame of %2 bytes")
            .arg(prefixedHexByte(byteAt(bytes, 2)))
            .arg(bytes.size());
    return QStringLiteral("not a frame: %1 bytes").arg(bytes.size());
}

QString droppedMeaning(QByteArrayView bytes, DropReason reason)
{
    QString text;
    switch (reason) {
    case DropReason::TooShort:
        text = QStringLiteral("rejected: too short");
        break;
    case DropReason::NotAFrame:
        text = QStringLiteral("rejected: not a frame");
        break;
    case DropReason::TooLong:
        text = QStringLiteral("rejected: too long, the frame buffer started over");
        break;
    }
    // Dropped bytes that form one text line get the line appended after the reason.
    if (const auto line = textLine(bytes))
        text += QStringLiteral(" (text: %1)").arg(*line);
    return text;
}

} // namespace ridadu
