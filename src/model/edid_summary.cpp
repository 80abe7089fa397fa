/*
 * Builds the plain-text summary and status texts for an image. decodeEdidImage feeds the decoder
 * 128 or 256 bytes, depending on whether the second block is all zero. edidSummaryText stacks the
 * heading, problem list, decoded base and CTA sections, other extensions and checksum lines,
 * separated by blank lines. addLine drops any label whose value is empty, so absent facts produce
 * no line. edidCheckFailure maps judgeEdid's verdict to a message and a status text.
 */
#include "model/edid_summary.h"

#include "core/hex_text.h"
#include "core/texts_edid.h"
#include "model/edid_grid.h"

#include <algorithm>

namespace ridadu {

namespace {
const QString Indent = QStringLiteral("  ");

QString productCodeHex(const EdidFacts &f)
{
    // For example, product code 0xa1 becomes "00A1".
    return QString::number(f.productCode, 16).rightJustified(4, u'0').toUpper();
}

QString joined(const QStringList &items)
{
    return items.join(QStringLiteral(", "));
}

QString mode(const EdidTiming &t)
{
    // Always two decimals, "1920×1080 @ 60.00 Hz", unlike the trimmed form of EdidTiming::text.
    return QStringLiteral("%1×%2%3 @ %4 Hz")
        .arg(t.width)
        .arg(t.height)
        .arg(t.interlaced ? QStringLiteral("i") : QString())
        .arg(t.refreshHz, 0, 'f', 2);
}

QString timingLine(const EdidTiming &t)
{
    return QStringLiteral("%1, %2 MHz").arg(mode(t)).arg(t.pixelClockMHz, 0, 'f', 2);
}

QString manufactureDate(const EdidFacts &f)
{
    // Week 255 marks a model year, and week 0 gives the year alone.
    if (f.week == 255)
        return QStringLiteral("model year %1").arg(f.year);
    if (f.week == 0)
        return QStringLiteral("%1").arg(f.year);
    return QStringLiteral("week %1 of %2").arg(f.week).arg(f.year);
}

void addLine(QStringList &out, const QString &label, const QString &value)
{
    if (!value.isEmpty())
        out << Indent + label + QStringLiteral(": ") + value;
}

QStringList timingTexts(const QList<EdidTiming> &timings)
{
    QStringList texts;
    for (const EdidTiming &t : timings)
        texts << timingLine(t);
    return texts;
}

QStringList baseSection(const EdidFacts &f)
{
    QStringList out{QStringLiteral("Display")};
    addLine(out, QStringLiteral("Manufacturer"),
            QStringLiteral("%1, product code 0x%2").arg(f.manufacturer, productCodeHex(f)));
    addLine(out, QStringLiteral("Product name"), f.productName);
    // A serial number of 0 shows nothing.
    addLine(out, QStringLiteral("Serial number"),
            f.serialNumber ? QString::number(f.serialNumber) : QString());
    addLine(out, QStringLiteral("Serial text"), f.serialText);
    // Year 0 is what the decoder leaves when no year is given.
    addLine(out, QStringLiteral("Made"), f.year ? manufactureDate(f) : QString());
    addLine(out, QStringLiteral("EDID version"),
            QStringLiteral("%1.%2, %3 input")
                .arg(f.versionMajor)
                .arg(f.versionMinor)
                .arg(f.digital ? QStringLiteral("digital") : QStringLiteral("analog")));
    // The size line is shown only when both sizes are nonzero.
    if (f.widthCm && f.heightCm)
        addLine(out, QStringLiteral("Screen size"),
                QStringLiteral("%1 × %2 cm").arg(f.widthCm).arg(f.heightCm));
    if (f.preferred)
        addLine(out, QStringLiteral("Preferred timing"), timingLine(*f.preferred));
    addLine(out, QStringLiteral("Other detailed timings"), joined(timingTexts(f.otherTimings)));
    if (f.rangeLimits) {
        const EdidRangeLimits &r = *f.rangeLimits;
        addLine(out, QStringLiteral("Range limits"),
                QStringLiteral("%1–%2 Hz vertical, %3–%4 kHz horizontal, up to %5 MHz")
                    .arg(r.minVerticalHz)
                    .arg(r.maxVerticalHz)
                    .arg(r.minHorizontalKHz)
                    .arg(r.maxHorizontalKHz)
                    .arg(r.maxPixelClockMHz));
    }
    addLine(out, QStringLiteral("Established timings"), joined(f.establishedTimings));
    addLine(out, QStringLiteral("Standard timings"), joined(f.standardTimings));
    return out;
}

QString videoText(const EdidShortVideo &v)
{
    const QString format = ctaVideoFormat(v.vic);
    // A code missing from the table shows the number alone, such as "VIC 200".
    return QStringLiteral("VIC %1%2%3")
        .arg(v.vic)
        .arg(format.isEmpty() ? QString() : QStringLiteral(" ") + format)
        .arg(v.native ? QStringLiteral(" (native)") : QString());
}

QString audioText(const EdidShortAudio &a)
{
    QStringList rates;
    for (const int rate : a.sampleRatesKHz)
        rates << QString::number(rate);
    QString text = QStringLiteral("%1, %2 ch").arg(a.name).arg(a.channels);
    if (!rates.isEmpty())
        text += QStringLiteral(", %1 kHz").arg(rates.join(u'/'));
    if (!a.detail.isEmpty())
        text += QStringLiteral(", ") + a.detail;
    return text;
}

QStringList ctaSection(const EdidFacts &f)
{
    QStringList out{QStringLiteral("CTA-861 extension, revision %1").arg(f.ctaRevision)};
    addLine(out, QStringLiteral("Native timings"), joined(timingTexts(f.ctaTimings)));
    QStringList video;
    for (const EdidShortVideo &v : f.videoFormats)
        video << videoText(v);
    addLine(out, QStringLiteral("Video"), joined(video));
    for (const EdidShortAudio &a : f.audioFormats)
        addLine(out, QStringLiteral("Audio"), audioText(a));
    addLine(out, QStringLiteral("Speakers"), joined(f.speakers));
    // The HDMI line appears only with a physical address; deep colour and TMDS clock are added to
    // it.
    if (!f.physicalAddress.isEmpty()) {
        QStringList hdmi{QStringLiteral("physical address ") + f.physicalAddress};
        if (!f.deepColour.isEmpty())
            hdmi << QStringLiteral("deep colour ") + f.deepColour.join(u'/');
        if (f.hdmiMaxTmdsMHz)
            hdmi << QStringLiteral("max TMDS clock %1 MHz").arg(f.hdmiMaxTmdsMHz);
        addLine(out, QStringLiteral("HDMI"), joined(hdmi));
    }
    if (f.hasHdmiForum) {
        QStringList forum;
        if (f.hdmiForumMaxTmdsMHz)
            forum << QStringLiteral("max TMDS character rate %1 MHz").arg(f.hdmiForumMaxTmdsMHz);
        // SCDC is stated either way.
        forum << (f.scdc ? QStringLiteral("SCDC") : QStringLiteral("no SCDC"));
        addLine(out, QStringLiteral("HDMI Forum"), joined(forum));
    }
    addLine(out, QStringLiteral("Colorimetry"), joined(f.colorimetry));
    addLine(out, QStringLiteral("HDR"), joined(f.hdrTransferFunctions));
    addLine(out, QStringLiteral("Unknown blocks"), joined(f.unknownBlocks));
    return out;
}
} // namespace

EdidFacts decodeEdidImage(const EdidImage &image)
{
    // An all-zero second block is decoded as a one-block EDID, so it is not reported as an
    // extension.
    const int size = secondBlockEmpty(image) ? EdidBlockSize : EdidSize;
    return decodeEdid(QByteArrayView(reinterpret_cast<const char *>(image.data()), size));
}

QString edidHeading(const EdidFacts &f)
{
    QStringList parts{QStringLiteral("%1 0x%2").arg(f.manufacturer, productCodeHex(f))};
    if (!f.productName.isEmpty())
        parts << f.productName;
    if (f.preferred)
        parts << mode(*f.preferred);
    return parts.join(QStringLiteral(" · "));
}

QString edidImageHeading(const EdidImage &image)
{
    // Without a header, the heading is the not-an-EDID sentence.
    return hasEdidHeader(image) ? edidHeading(decodeEdidImage(image)) : notAnEdidText(image);
}

QStringList edidChecksumLines(const EdidImage &image)
{
    const int failing = failingChecksumBlocks(image);
    QStringList lines;
    for (int block = 0; block < 2; ++block) {
        // The checksum bytes are 127 and 255.
        const int last = (block + 1) * EdidBlockSize - 1;
        if (failing & (1 << block))
            lines << QStringLiteral("Block %1 checksum wrong: byte %2 is %3, should be %4")
                         .arg(block)
                         .arg(last)
                         .arg(hexByte(image[std::size_t(last)]),
                              hexByte(correctChecksum(image, block)));
        else
            lines << QStringLiteral("Block %1 checksum OK").arg(block);
    }
    return lines;
}

QString edidSummaryText(const EdidImage &image, qint64 fileSize)
{
    QStringList out{edidImageHeading(image)};
    // What needs a look comes first, so it is seen without scrolling.
    QList<EdidProblem> problems = edidProblems(image, fileSize);
    // edidProblems puts the header problem first when the header is wrong, so removeFirst drops
    // exactly that one.
    if (!hasEdidHeader(image))
        problems.removeFirst(); // the heading says it
    if (!problems.isEmpty()) {
        out << QString() << problemCount(problems.size());
        for (const EdidProblem &problem : problems)
            out << Indent + problem.detail;
    }
    // Decoding happens only when the header matches; otherwise only the checks follow.
    if (hasEdidHeader(image)) {
        const EdidFacts facts = decodeEdidImage(image);
        out << QString() << baseSection(facts);
        if (facts.hasCta)
            out << QString() << ctaSection(facts);
        for (const QString &other : facts.otherExtensions)
            out << QString() << QStringLiteral("Extension block: ") + other;
    }
    out << QString() << QStringLiteral("Checks");
    for (const QString &line : edidChecksumLines(image))
        out << Indent + line;
    // Lines are joined with "\n", not CR LF.
    return out.join(u'\n');
}

QString checksumErrorStatus(const EdidImage &image)
{
    return texts::StatusChecksumBlocks.arg(failingBlocksText(failingChecksumBlocks(image)));
}

std::optional<EdidCheckFailure> edidCheckFailure(const EdidImage &image)
{
    switch (const EdidVerdict verdict = judgeEdid(image)) {
    case EdidVerdict::FormatError:
        return EdidCheckFailure{verdict, texts::EdidFormatError, texts::StatusEdidError};
    case EdidVerdict::ChecksumError:
        return EdidCheckFailure{verdict, texts::EdidChecksumError, checksumErrorStatus(image)};
    case EdidVerdict::Valid:
        break;
    }
    return std::nullopt;
}

QString failingBlocksText(int failingBlocks)
{
    if (failingBlocks == 3)
        return texts::EdidBlocksBoth;
    // Mask 3 names both blocks; mask 2 gives "1" and mask 1 gives "0".
    return QString::number(failingBlocks == 2 ? 1 : 0);
}

} // namespace ridadu
