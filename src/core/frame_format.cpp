/*
 * Builds and checks the binary frames and reads hex text for the line. buildFrame lays out braces,
 * code, length and payload, then writes a checksum over every other byte, braces included.
 * splitWholeFrames walks a closed frame by each part's own length byte and applies the same
 * checksum rule, while isAcceptedFrame looks only at the braces. Both hex readers rest on
 * hexDigitValue: leadingHexValue reads a lenient field, parseHexTokens a strict list of
 * space-separated tokens.
 */
#include "core/frame_format.h"

#include <QStringList>

namespace ridadu {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// Blanks are skipped anywhere, even between digits, so " 1 2" reads as 0x12. Each step keeps only
// the low byte, so "1FF" goes 0x01, 0x1F, 0xFF. Reading stops at the first other character.
std::uint8_t leadingHexValue(QStringView text)
{
    unsigned value = 0;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t')
            continue;
        const int digit = hexDigitValue(c);
        if (digit < 0)
            break;
        value = (value * 16 + unsigned(digit)) & 0xFF;
    }
    return std::uint8_t(value);
}

std::uint8_t frameChecksum(QByteArrayView frame, qsizetype checksumIndex)
{
    // In an eight-byte frame with checksumIndex 5, the braces at both ends are summed; only byte 5
    // is left out.
    unsigned sum = 0;
    for (qsizetype i = 0; i < frame.size(); ++i)
        if (i != checksumIndex)
            sum += static_cast<std::uint8_t>(frame[i]);
    return static_cast<std::uint8_t>(sum & 0xFF);
}

QList<QByteArrayView> splitWholeFrames(QByteArrayView bytes)
{
    QList<QByteArrayView> frames;
    const auto byteAt = [&](qsizetype i) { return static_cast<std::uint8_t>(bytes[i]); };
    // Empty input never enters the loop and returns an empty list, the same result as a failure.
    for (qsizetype at = 0; at < bytes.size();) {
        // Fewer than seven bytes left cannot hold even a frame with no payload, so any trailing
        // fragment fails the whole split.
        if (bytes.size() - at < FrameOverhead)
            return {};
        // A length byte of 1 gives 1 + 7 = 8 bytes, with the checksum at offset 5.
        const qsizetype length = byteAt(at + 3) + FrameOverhead;
        if (at + length > bytes.size())
            return {};
        const QByteArrayView frame = bytes.sliced(at, length);
        // The checksum sits just before the two closing braces, at 4 + N for N payload bytes.
        const qsizetype checksumAt = length - 3;
        // One bad frame rejects them all, so the caller gets every frame or none.
        if (byteAt(at) != FrameOpen || byteAt(at + 1) != FrameOpen ||
            byteAt(at + length - 2) != FrameClose || byteAt(at + length - 1) != FrameClose ||
            byteAt(at + checksumAt) != frameChecksum(frame, checksumAt))
            return {};
        frames << frame;
        at += length;
    }
    return frames;
}

QByteArray buildFrame(std::uint8_t code, QByteArrayView payload)
{
    const auto n = payload.size();
    // Zero-filled so that every byte has a value before the checksum is taken; the checksum slot
    // itself is skipped by the sum.
    QByteArray frame(n + FrameOverhead, '\0');
    frame[0] = char(FrameOpen);
    frame[1] = char(FrameOpen);
    frame[2] = char(code);
    frame[3] = char(static_cast<std::uint8_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        frame[4 + i] = payload[i];
    frame[5 + n] = char(FrameClose);
    frame[6 + n] = char(FrameClose);
    // The checksum is written last because it covers the closing braces written just above.
    frame[4 + n] = char(frameChecksum(frame, 4 + n));
    return frame;
}

QByteArray buildFrame(std::uint8_t code, std::initializer_list<std::uint8_t> payload)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(payload.size()));
    for (auto b : payload)
        bytes.append(char(b));
    return buildFrame(code, bytes);
}

QByteArray connectFrame()
{
    return QByteArray::fromHex("7B7B120100037D7D");
}

QByteArray enterEdidModeFrame()
{
    return buildFrame(code::EdidMode, {0x00, 0x00});
}

QByteArray leaveEdidModeFrame()
{
    return buildFrame(code::EdidMode, {0x01, 0x01});
}

QByteArray buildTextLine(QByteArrayView line)
{
    QByteArray out = line.toByteArray();
    out.append("\r\n");
    return out;
}

bool isAcceptedFrame(const std::uint8_t *bytes, int length)
{
    // Four bytes are the least that hold both pairs, so 7B 7B 7D 7D alone is accepted.
    if (length < 4)
        return false;
    return bytes[0] == FrameOpen && bytes[1] == FrameOpen && bytes[length - 2] == FrameClose &&
           bytes[length - 1] == FrameClose;
}

HexParseResult parseHexTokens(const QString &text)
{
    HexParseResult result;
    QByteArray bytes;
    // Splits on single spaces only, so a leading or doubled space yields an empty token, which
    // fails the size check and is reported as bad.
    const auto tokens = text.split(u' ');
    for (int i = 0; i < tokens.size(); ++i) {
        const QString &t = tokens[i];
        const bool sizeOk = t.size() == 1 || t.size() == 2;
        int value = 0;
        bool ok = sizeOk;
        for (int k = 0; ok && k < t.size(); ++k) {
            const int d = hexDigitValue(t[k]);
            ok = d >= 0;
            value = value * 16 + d;
        }
        // The first bad token ends parsing with bytes left empty, so nothing read before it is
        // returned.
        if (!ok) {
            result.badTokenIndex = i;
            result.badToken = t;
            return result;
        }
        // With at most two digits the value fits a byte: "7b" gives 0x7B and "1" gives 0x01.
        bytes.append(char(value));
    }
    result.bytes = bytes;
    return result;
}

} // namespace ridadu
