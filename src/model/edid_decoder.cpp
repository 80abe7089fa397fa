/*
 * Decodes a raw EDID byte image into EdidFacts. decodeEdid records the input length and runs
 * decodeBaseBlock over the first 128 bytes. It then walks every further complete 128-byte block,
 * handing CTA-tagged ones to decodeCtaBlock and naming the rest by their tag. The base block
 * yields the header flag, maker letters, product, date, version and size fields, the established
 * and standard timing bitfields, and then four 18-byte slots from byte 54. Each slot is read
 * either as a detailed timing or as a display descriptor. Every read goes through Bytes, which
 * returns 0 past the end, so a short input decodes to empty fields rather than reading out of
 * bounds.
 */
#include "model/edid_decoder.h"

#include "model/edid_cta.h"

#include <array>
#include <cmath>

namespace ridadu {

namespace {
constexpr int BlockSize = 128;
constexpr int DescriptorSize = 18;
constexpr int CtaTag = 0x02;
constexpr int PreferredTimingAt = 54;
constexpr int MinPixelClock10kHz = 1000; // 10 MHz

// A non-owning view, so the bytes it wraps must outlive it.
class Bytes {
public:
    explicit Bytes(QByteArrayView b) : b_(b) {}
    int size() const { return int(b_.size()); }
    // 0 past the end, so a short or cut image reads as empty fields.
    int at(int i) const { return i >= 0 && i < size() ? std::uint8_t(b_[i]) : 0; }
    // Little-endian: at(i) = 0x34 and at(i+1) = 0x12 give 0x1234.
    int le16(int i) const { return at(i) | at(i + 1) << 8; }

private:
    QByteArrayView b_;
};

QString refreshText(double hz)
{
    // Rounds to two decimals, then trims: 59.94 stays "59.94", while 60.0 becomes "60.00", then
    // "60.", then "60".
    QString text = QString::number(std::round(hz * 100) / 100, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

std::optional<EdidTiming> detailedTiming(QByteArrayView bytes, int at)
{
    const Bytes b(bytes);
    const int clock10kHz = b.le16(at);
    // Each size is 12 bits: the low 8 bits sit in their own byte, and the upper 4 sit in a shared
    // nibble (active in the high nibble, blanking in the low). For example, byte 2 = 0x80 and byte
    // 4 = 0x70 give 0x780 = 1920.
    const int hActive = b.at(at + 2) | (b.at(at + 4) >> 4) << 8;
    const int hBlank = b.at(at + 3) | (b.at(at + 4) & 0x0F) << 8;
    const int vActive = b.at(at + 5) | (b.at(at + 7) >> 4) << 8;
    const int vBlank = b.at(at + 6) | (b.at(at + 7) & 0x0F) << 8;
    // Filler such as 01 01 ... is no mode a display could show.
    if (clock10kHz < MinPixelClock10kHz || hActive == 0 || vActive == 0)
        return std::nullopt;
    EdidTiming t;
    t.interlaced = b.at(at + 17) & 0x80;
    t.width = hActive;
    // For interlaced modes the slot holds one field's lines, so the frame height is twice that.
    t.height = t.interlaced ? vActive * 2 : vActive;
    t.pixelClockMHz = clock10kHz / 100.0;
    // An interlaced field is half a line longer than its active and blanking lines.
    const double vTotal = vActive + vBlank + (t.interlaced ? 0.5 : 0.0);
    const double total = double(hActive + hBlank) * vTotal;
    // For example, clock 14850 (148.5 MHz) with 2200 total pixels per line and 1125 total lines
    // gives 148500000 / 2475000 = 60 Hz.
    t.refreshHz = total > 0 ? clock10kHz * 10000.0 / total : 0;
    return t;
}

namespace {

// Text ends at 0Ah; padding a display wrote with NULs or other control bytes
// instead of spaces is no part of the name.
QString descriptorText(const Bytes &b, int at)
{
    QByteArray text;
    for (int i = at + 5; i < at + DescriptorSize; ++i) {
        const int c = b.at(i);
        if (c == 0x0A)
            break;
        if (c >= 0x20 && c < 0x7F)
            text.append(char(c));
    }
    return QString::fromLatin1(text).trimmed();
}

EdidRangeLimits rangeLimits(const Bytes &b, int at)
{
    // Flag bits in byte 4 add 255 to a limit: bit 1 to the minimum vertical, bit 0 to the maximum
    // vertical, bit 3 to the minimum horizontal and bit 2 to the maximum horizontal.
    const int offsets = b.at(at + 4);
    EdidRangeLimits r;
    r.minVerticalHz = b.at(at + 5) + (offsets & 0x02 ? 255 : 0);
    r.maxVerticalHz = b.at(at + 6) + (offsets & 0x01 ? 255 : 0);
    r.minHorizontalKHz = b.at(at + 7) + (offsets & 0x08 ? 255 : 0);
    r.maxHorizontalKHz = b.at(at + 8) + (offsets & 0x04 ? 255 : 0);
    // Stored in 10 MHz steps, so 60 reads as 600 MHz.
    r.maxPixelClockMHz = b.at(at + 9) * 10;
    return r;
}

void decodeEstablished(const Bytes &b, EdidFacts &f)
{
    static const std::array<const char *, 17> names{
        "720x400@70",  "720x400@88",  "640x480@60",  "640x480@67",   "640x480@72", "640x480@75",
        "800x600@56",  "800x600@60",  "800x600@72",  "800x600@75",   "832x624@75", "1024x768i@87",
        "1024x768@60", "1024x768@70", "1024x768@75", "1280x1024@75", "1152x870@75"};
    // Bits are read most significant first from byte 35 onward: k = 0 is bit 7 of byte 35, and k =
    // 16 is bit 7 of byte 37.
    for (int k = 0; k < int(names.size()); ++k)
        if (b.at(35 + k / 8) & (0x80 >> (k % 8)))
            f.establishedTimings << QString::fromLatin1(names[std::size_t(k)]);
}

void decodeStandard(const Bytes &b, EdidFacts &f)
{
    // Eight two-byte slots fill bytes 38 to 53.
    for (int i = 38; i < 54; i += 2) {
        const int first = b.at(i), second = b.at(i + 1);
        // A 01 01 pair, or a first byte of 0, marks an unused slot.
        if ((first == 0x01 && second == 0x01) || first == 0)
            continue;
        // For example, a first byte of 209 gives (209 + 31) * 8 = 1920.
        const int width = (first + 31) * 8;
        int height = 0;
        switch (second >> 6) {
        case 0:
            // Aspect code 0 means 1:1 before version 1.3 and 16:10 from 1.3 on.
            height = f.versionMajor == 1 && f.versionMinor < 3 ? width : width * 10 / 16;
            break;
        case 1:
            height = width * 3 / 4;
            break;
        case 2:
            height = width * 4 / 5;
            break;
        default:
            height = width * 9 / 16;
            break;
        }
        // Refresh is the low six bits plus 60, so a second byte of 0xC0 reads as 16:9 at 60 Hz;
        // with width 1920 that gives "1920x1080@60".
        f.standardTimings
            << QStringLiteral("%1x%2@%3").arg(width).arg(height).arg((second & 0x3F) + 60);
    }
}

void decodeBaseBlock(QByteArrayView whole, EdidFacts &f)
{
    const Bytes b(whole);
    static const std::array<int, 8> header{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    // A header is only accepted when a whole block is present.
    f.header = b.size() >= BlockSize;
    for (int i = 0; i < 8; ++i)
        f.header = f.header && b.at(i) == header[std::size_t(i)];
    const int id = b.at(8) << 8 | b.at(9);
    // Three 5-bit letters, packed big-endian, where 1 is 'A'. For example, id 0x0443 gives letters
    // 1, 2, 3, which is "ABC"; 0 or values above 26 show as '?'.
    for (const int shift : {10, 5, 0}) {
        const int letter = (id >> shift) & 0x1F;
        f.manufacturer += letter >= 1 && letter <= 26 ? QChar(u'A' + letter - 1) : QChar(u'?');
    }
    f.productCode = b.le16(10);
    // Bytes 12 to 15 form a little-endian 32-bit value.
    f.serialNumber = quint32(b.le16(12)) | quint32(b.le16(14)) << 16;
    f.week = b.at(16);
    // A year byte of 0 leaves year 0, which the summary treats as no date.
    f.year = b.at(17) ? 1990 + b.at(17) : 0;
    f.versionMajor = b.at(18);
    f.versionMinor = b.at(19);
    f.digital = b.at(20) & 0x80;
    f.widthCm = b.at(21);
    f.heightCm = b.at(22);
    decodeEstablished(b, f);
    decodeStandard(b, f);
    // The slots start at 54, 72, 90 and 108; the last ends at byte 125, before the extension
    // count.
    for (int at = PreferredTimingAt; at < 126; at += DescriptorSize) {
        if (auto timing = detailedTiming(whole, at)) {
            // Only the first slot holds the preferred timing; a timing further
            // on never takes its place.
            if (at == PreferredTimingAt)
                f.preferred = timing;
            else
                f.otherTimings << *timing;
            continue;
        }
        // A display descriptor starts with a zero clock field; a nonzero one that failed
        // detailedTiming's checks is filler.
        if (b.le16(at) != 0)
            continue; // neither a timing nor a display descriptor
        // The descriptor's kind is in its fourth byte.
        switch (b.at(at + 3)) {
        case 0xFC:
            f.productName = descriptorText(b, at);
            break;
        case 0xFF:
            f.serialText = descriptorText(b, at);
            break;
        case 0xFD:
            f.rangeLimits = rangeLimits(b, at);
            break;
        default:
            break;
        }
    }
    // This is the count as the image states it; it is not compared with the blocks actually
    // present.
    f.extensionCount = b.at(126);
}
} // namespace

EdidFacts decodeEdid(QByteArrayView bytes)
{
    EdidFacts f;
    f.size = int(bytes.size());
    decodeBaseBlock(bytes, f);
    // Only complete blocks are read, so a trailing partial block is ignored.
    for (int at = BlockSize; at + BlockSize <= f.size; at += BlockSize) {
        const QByteArrayView block = bytes.sliced(at, BlockSize);
        if (std::uint8_t(block[0]) == CtaTag)
            decodeCtaBlock(block, f);
        else
            f.otherExtensions << extensionName(std::uint8_t(block[0]));
    }
    return f;
}

QString EdidTiming::text() const
{
    return QStringLiteral("%1x%2%3@%4")
        .arg(width)
        .arg(height)
        .arg(interlaced ? QStringLiteral("i") : QString())
        .arg(refreshText(refreshHz));
}

} // namespace ridadu
