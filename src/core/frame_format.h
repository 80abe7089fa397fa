#pragma once
// The two shapes that travel on the line: binary frames
// (7B 7B code N payload checksum 7D 7D) and text command lines (mnemonic CR LF),
// plus the acceptance rule for received frames. How bytes read as text is in
// core/hex_text.h.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace ridadu {

namespace code {
inline constexpr std::uint8_t Route = 0x01;
inline constexpr std::uint8_t SavePreset = 0x02;
inline constexpr std::uint8_t RecallPreset = 0x03;
inline constexpr std::uint8_t FullStatus = 0x11;
inline constexpr std::uint8_t ConnectionCheck = 0x12;
inline constexpr std::uint8_t NetworkAddress = 0x13;
inline constexpr std::uint8_t EdidMode = 0x14;
inline constexpr std::uint8_t EdidRead = 0x15;
inline constexpr std::uint8_t EdidReadFailed = 0x16;
inline constexpr std::uint8_t EdidWrite = 0x18;
inline constexpr std::uint8_t RegisterRead = 0x88;
inline constexpr std::uint8_t RegisterWrite = 0x89;
inline constexpr std::uint8_t Reset = 0xAA;
} // namespace code

inline constexpr std::uint8_t FrameOpen = 0x7B;
inline constexpr std::uint8_t FrameClose = 0x7D;
inline constexpr int FrameOverhead = 7; // braces, code, length, checksum

// Sum of every byte except the one at checksumIndex, modulo 256.
std::uint8_t frameChecksum(QByteArrayView frame, qsizetype checksumIndex);

// A complete frame: 7B 7B code N payload checksum 7D 7D (N + 7 bytes).
QByteArray buildFrame(std::uint8_t code, QByteArrayView payload);
QByteArray buildFrame(std::uint8_t code, std::initializer_list<std::uint8_t> payload);

// The constant connection check 7B 7B 12 01 00 03 7D 7D.
QByteArray connectFrame();
// Into EDID mode (7B 7B 14 02 00 00 …) and back out (… 01 01 …).
QByteArray enterEdidModeFrame();
QByteArray leaveEdidModeFrame();

// A text command line: the characters as given, then CR LF.
QByteArray buildTextLine(QByteArrayView line);

// A received frame is accepted when it opens with 7B 7B and closes with 7D 7D;
// length byte and checksum are deliberately not examined.
bool isAcceptedFrame(const std::uint8_t *bytes, int length);

// The frames a closed frame holds when it is nothing but whole frames back to
// back (replies that arrived together), each checked by its own length byte,
// braces and checksum; empty when the bytes are anything else.
QList<QByteArrayView> splitWholeFrames(QByteArrayView bytes);

// Why the receive path threw bytes away.
enum class DropReason : std::uint8_t {
    TooShort,  // a burst of fewer than five bytes
    NotAFrame, // no 7B 7B at the front or no 7D 7D at the end
    TooLong,   // the frame buffer filled and started over
};

// 0..15 for a hex digit of either case, -1 for anything else.
int hexDigitValue(QChar c);

// How a short hex field is read: blanks are ignored, the leading run of hex
// digits is the value (kept to its low byte), and no digit reads as 0.
std::uint8_t leadingHexValue(QStringView text);

// Parses "7B 7b 12 1" as single-space separated tokens of one or two hex digits.
// On a bad token returns nothing and sets badToken to it (empty when the token
// itself is empty, as with doubled spaces).
struct HexParseResult {
    std::optional<QByteArray> bytes;
    int badTokenIndex = -1; // zero-based position of the first bad token
    QString badToken;
};
HexParseResult parseHexTokens(const QString &text);

} // namespace ridadu
