// The CTA-861 extension: data blocks, then native detailed timings.

#include "model/edid_cta.h"

#include "core/texts_edid.h"

#include <algorithm>
#include <array>

namespace ridadu {

namespace {
// Each detailed timing descriptor takes this many bytes.
constexpr int DescriptorSize = 18;
// Data block tags, taken from the top three bits of a block's header byte.
constexpr int AudioTag = 1, VideoTag = 2, VendorTag = 3, SpeakerTag = 4, ExtendedTag = 7;
// Extended tags, read from the first payload byte of a tag-7 block.
constexpr int ColorimetryExtended = 5, HdrStaticExtended = 6, HdmiForumScdbExtended = 0x79;
// OUIs are the three payload bytes read least significant first, so the bytes 03 0C 00 give
// 0x000C03.
constexpr quint32 HdmiOui = 0x000C03, HdmiForumOui = 0xC45DD8;

QString audioFormatName(int code)
{
    static const std::array<const char *, 16> names{"reserved",
                                                    "LPCM",
                                                    "AC-3",
                                                    "MPEG-1",
                                                    "MP3",
                                                    "MPEG-2",
                                                    "AAC LC",
                                                    "DTS",
                                                    "ATRAC",
                                                    "One Bit Audio",
                                                    "Enhanced AC-3 (DD+)",
                                                    "DTS-HD",
                                                    "MAT (MLP)",
                                                    "DST",
                                                    "WMA Pro",
                                                    "extended"};
    // Masking with 0x0F keeps any code inside the 16 names.
    return QString::fromLatin1(names[std::size_t(code & 0x0F)]);
}

// Decodes 3-byte short audio descriptors and ignores a trailing 1 or 2 bytes. A byte 0 of 0x09
// gives format (0x09 >> 3) & 0x0F = 1, LPCM, and (0x09 & 7) + 1 = 2 channels.
void decodeAudio(QByteArrayView p, EdidFacts &f)
{
    static const std::array<int, 7> ratesKHz{32, 44, 48, 88, 96, 176, 192};
    for (int i = 0; i + 3 <= p.size(); i += 3) {
        EdidShortAudio a;
        const int b0 = std::uint8_t(p[i]), b1 = std::uint8_t(p[i + 1]), b2 = std::uint8_t(p[i + 2]);
        a.format = (b0 >> 3) & 0x0F;
        a.name = audioFormatName(a.format);
        a.channels = (b0 & 0x07) + 1;
        // Bits 0 to 6 of byte 1 select the sample rates; bit 7 is never read.
        for (int k = 0; k < int(ratesKHz.size()); ++k)
            if (b1 & (1 << k))
                a.sampleRatesKHz << ratesKHz[std::size_t(k)];
        // For LPCM, byte 2 lists bit depths: 0x05 gives "16-bit, 24-bit".
        if (a.format == 1) {
            QStringList depths;
            for (const auto &[bit, depth] : {std::pair{0, 16}, {1, 20}, {2, 24}})
                if (b2 & (1 << bit))
                    depths << QStringLiteral("%1-bit").arg(depth);
            a.detail = depths.join(QStringLiteral(", "));
        } else if (a.format >= 2 && a.format <= 8) {
            a.detail = QStringLiteral("max %1 kb/s").arg(b2 * 8);
        }
        f.audioFormats << a;
    }
}

// Each byte is one video code. 0x90 = 144 lies in 129..192, so it gives VIC 16 marked native. The
// codes 0, 128, 254 and 255 are dropped, and 193 to 253 are kept as they stand and not marked
// native.
void decodeVideo(QByteArrayView p, EdidFacts &f)
{
    for (const char c : p) {
        const int code = std::uint8_t(c);
        // Codes 129..192 mark a native format among VICs 1..64.
        if (code >= 129 && code <= 192)
            f.videoFormats << EdidShortVideo{code & 0x7F, true};
        else if (code != 0 && code != 128 && code < 254)
            f.videoFormats << EdidShortVideo{code, false};
    }
}

void decodeSpeakers(QByteArrayView p, EdidFacts &f)
{
    static const std::array<const char *, 11> names{"FL/FR",   "LFE",     "FC",      "RL/RR",
                                                    "RC",      "FLC/FRC", "RLC/RRC", "FLW/FRW",
                                                    "FLH/FRH", "TC",      "FCH"};
    // Bytes 0 and 1 form one little-endian mask, and a missing byte counts as zero. Bits above 10
    // have no name and are ignored.
    const int bits =
        (p.size() > 0 ? std::uint8_t(p[0]) : 0) | (p.size() > 1 ? std::uint8_t(p[1]) : 0) << 8;
    for (int k = 0; k < int(names.size()); ++k)
        if (bits & (1 << k))
            f.speakers << QString::fromLatin1(names[std::size_t(k)]);
}

// The HDMI Forum block's fields from its version byte on.
void decodeHdmiForum(QByteArrayView fromVersion, EdidFacts &f)
{
    // The block is marked present even when it is too short to hold the clock or the SCDC byte.
    f.hasHdmiForum = true;
    if (fromVersion.size() > 1)
        f.hdmiForumMaxTmdsMHz = std::uint8_t(fromVersion[1]) * 5;
    if (fromVersion.size() > 2)
        f.scdc = std::uint8_t(fromVersion[2]) & 0x80;
}

void decodeVendor(QByteArrayView p, EdidFacts &f)
{
    // Fewer than three bytes cannot hold an OUI, so the block is listed only with its length.
    if (p.size() < 3) {
        f.unknownBlocks << QStringLiteral("vendor-specific, %1 bytes").arg(p.size());
        return;
    }
    const quint32 oui =
        std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8 | quint32(std::uint8_t(p[2])) << 16;
    // An HDMI block needs both address bytes. A shorter one falls through and is listed as unknown
    // with its OUI.
    if (oui == HdmiOui && p.size() >= 5) {
        const int ab = std::uint8_t(p[3]), cd = std::uint8_t(p[4]);
        // One hex digit per nibble, as HDMI and CEC write it: "f.f.f.f".
        QStringList digits;
        for (const int nibble : {ab >> 4, ab & 0xF, cd >> 4, cd & 0xF})
            digits << QString::number(nibble, 16);
        f.physicalAddress = digits.join(u'.');
        if (p.size() > 5) {
            const int flags = std::uint8_t(p[5]);
            // Reads flag bits 6 to 3 of byte 5; the lower bits are not read.
            for (const auto &[bit, name] :
                 {std::pair{6, "48-bit"}, {5, "36-bit"}, {4, "30-bit"}, {3, "YCbCr 4:4:4"}})
                if (flags & (1 << bit))
                    f.deepColour << QString::fromLatin1(name);
        }
        if (p.size() > 6)
            f.hdmiMaxTmdsMHz = std::uint8_t(p[6]) * 5;
        return;
    }
    if (oui == HdmiForumOui) {
        // Skips the three OUI bytes, so the slice starts at the version byte.
        decodeHdmiForum(p.sliced(3), f);
        return;
    }
    // Prints the OUI as six upper-case hex digits with leading zeros.
    const QString ouiText = QStringLiteral("%1").arg(oui, 6, 16, QChar(u'0')).toUpper();
    f.unknownBlocks
        << QStringLiteral("vendor-specific OUI %1, %2 bytes").arg(ouiText).arg(p.size());
}

void decodeExtended(QByteArrayView p, EdidFacts &f)
{
    // An empty payload gives tag -1, which matches no case and is listed as "tag 7 extended -1".
    const int tag = p.size() > 0 ? std::uint8_t(p[0]) : -1;
    // With no second byte, b1 is 0, so no colorimetry or transfer function is added.
    const int b1 = p.size() > 1 ? std::uint8_t(p[1]) : 0;
    if (tag == ColorimetryExtended) {
        static const std::array<const char *, 8> names{"xvYCC601",  "xvYCC709", "sYCC601",
                                                       "opYCC601",  "opRGB",    "BT2020cYCC",
                                                       "BT2020YCC", "BT2020RGB"};
        for (int k = 0; k < 8; ++k)
            if (b1 & (1 << k))
                f.colorimetry << QString::fromLatin1(names[std::size_t(k)]);
        return;
    }
    if (tag == HdrStaticExtended) {
        static const std::array<const char *, 4> names{"SDR", "HDR (traditional gamma)",
                                                       "SMPTE ST 2084", "HLG"};
        for (int k = 0; k < 4; ++k)
            if (b1 & (1 << k))
                f.hdrTransferFunctions << QString::fromLatin1(names[std::size_t(k)]);
        return;
    }
    // Needs more than three bytes, so the slice past the tag and the two reserved bytes holds at
    // least the version.
    if (tag == HdmiForumScdbExtended && p.size() > 3) {
        decodeHdmiForum(p.sliced(3), f); // two reserved bytes before the version
        return;
    }
    f.unknownBlocks << QStringLiteral("tag 7 extended %1, %2 bytes").arg(tag).arg(p.size());
}
} // namespace

// Expects at least 128 bytes, because byte 1, byte 2 and offsets up to 126 are read unchecked.
// Each further CTA block adds to the same lists and counts.
void decodeCtaBlock(QByteArrayView block, EdidFacts &f)
{
    // Only the first CTA block sets the revision.
    if (!f.hasCta)
        f.ctaRevision = std::uint8_t(block[1]);
    f.hasCta = true;
    ++f.ctaBlockCount;
    const int timingsAt = std::uint8_t(block[2]);
    // Data blocks lie between byte 4 and the first detailed timing.
    const int blocksEnd = timingsAt >= 4 && timingsAt <= 127 ? timingsAt : 4;
    for (int at = 4; at < blocksEnd;) {
        const int header = std::uint8_t(block[at]);
        // A header of 0x47 gives tag 2 (video) and length 7.
        const int tag = header >> 5, length = header & 0x1F;
        // A block that runs past the area is read as far as the area goes: its
        // first fields (an HDMI block's address and clock) are still sound.
        if (at + 1 + length > blocksEnd)
            f.faults << texts::EdidWarnDataBlockOverrun.arg(at)
                            .arg(at + 1 + length - blocksEnd)
                            .arg(blocksEnd - 1);
        const QByteArrayView payload = block.sliced(at + 1, std::min(length, blocksEnd - at - 1));
        switch (tag) {
        case AudioTag:
            decodeAudio(payload, f);
            break;
        case VideoTag:
            decodeVideo(payload, f);
            break;
        case VendorTag:
            decodeVendor(payload, f);
            break;
        case SpeakerTag:
            decodeSpeakers(payload, f);
            break;
        case ExtendedTag:
            decodeExtended(payload, f);
            break;
        default:
            // Tags 0, 5 and 6 land here and are listed with their declared length, not the cut
            // one.
            f.unknownBlocks << QStringLiteral("tag %1, %2 bytes").arg(tag).arg(length);
            break;
        }
        // Advancing by the declared length ends the loop after an overrunning block, since at then
        // passes blocksEnd.
        at += 1 + length;
    }
    // An offset of 0 to 3 means the block has no detailed timings.
    if (timingsAt < 4)
        return;
    // Descriptors must end before byte 127, the checksum, so at most six fit from offset 4 and
    // none from offsets 110 and up. The first descriptor that is not a timing stops the scan.
    for (int at = timingsAt; at + DescriptorSize <= 127; at += DescriptorSize) {
        const auto timing = detailedTiming(block, at);
        if (!timing)
            break;
        f.ctaTimings << *timing;
    }
}

QString extensionName(int tag)
{
    switch (tag) {
    case 0x02:
        return QStringLiteral("CTA-861 (0x02)");
    case 0x10:
        return QStringLiteral("VTB (0x10)");
    case 0x40:
        return QStringLiteral("DI (0x40)");
    case 0x50:
        return QStringLiteral("LS (0x50)");
    case 0x60:
        return QStringLiteral("DPVL (0x60)");
    case 0x70:
        return QStringLiteral("DisplayID (0x70)");
    case 0xF0:
        return QStringLiteral("block map (0xF0)");
    case 0xFF:
        return QStringLiteral("manufacturer (0xFF)");
    default:
        // Other tags show as two upper-case hex digits, so 0x0a gives "unknown (0x0A)".
        return QStringLiteral("unknown (0x%1)")
            .arg(QStringLiteral("%1").arg(tag, 2, 16, QChar(u'0')).toUpper());
    }
}

} // namespace ridadu
