/*
 * Collects what is wrong with an image as EdidProblem pairs, in order: the header, the checksums,
 * then the warnings. Warnings come from byte 126 compared with whether the second block holds
 * data, from the loaded file's size, and, when the header is right, from the decoder's faults.
 * Checksum sentences are reused from edidChecksumLines. The status helpers condense the list into
 * one line.
 */
#include "model/edid_problems.h"

#include "core/hex_text.h"
#include "core/texts_edid.h"
#include "model/edid_summary.h"

#include <algorithm>

namespace ridadu {

namespace {
QStringList detailsOf(const QList<EdidProblem> &problems)
{
    QStringList details;
    for (const EdidProblem &p : problems)
        details << p.detail;
    return details;
}
} // namespace

QString notAnEdidText(const EdidImage &image)
{
    // Only the eight header bytes are shown.
    const QByteArray first(reinterpret_cast<const char *>(image.data()), 8);
    QString found = spacedHex(first);
    // A text file chosen by mistake shows its first characters.
    if (std::all_of(first.begin(), first.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        found += QStringLiteral(" (\"%1\")").arg(QString::fromLatin1(first));
    return texts::NotAnEdid.arg(found);
}

QList<EdidProblem> edidWarningProblems(const EdidImage &image, qint64 fileSize)
{
    QList<EdidProblem> problems;
    const int extensions = image[126];
    const bool empty = secondBlockEmpty(image);
    // Three cases are flagged: more than one extension (which cannot fit in 256 bytes), 0 with a
    // filled second block, and 1 with an empty one. A count of 1 with data, or 0 with an empty
    // block, passes.
    if (extensions > 1)
        problems << EdidProblem{texts::EdidBriefExtensionCount,
                                texts::EdidWarnExtensionsMore.arg(extensions)};
    else if (extensions == 0 && !empty)
        problems << EdidProblem{texts::EdidBriefExtensionCount, texts::EdidWarnExtensionsNone};
    else if (extensions == 1 && empty)
        problems << EdidProblem{texts::EdidBriefExtensionCount, texts::EdidWarnZeroExtension};
    if (fileSize > EdidSize) {
        // Rounds up, so 300 bytes gives 3 blocks, which is 1 block beyond the image.
        const qint64 blocks = (fileSize + EdidBlockSize - 1) / EdidBlockSize;
        problems << EdidProblem{texts::EdidBriefFileCut,
                                texts::EdidWarnFileCut.arg(fileSize).arg(blocks).arg(blocks - 2)};
    } else if (fileSize >= 0 && fileSize < EdidBlockSize) {
        problems << EdidProblem{texts::EdidBriefFileShort, texts::EdidWarnFileShort.arg(fileSize)};
    }
    // Decoder faults are only gathered when the header matches.
    if (hasEdidHeader(image))
        for (const QString &fault : decodeEdidImage(image).faults)
            problems << EdidProblem{texts::EdidBriefDataBlocks, fault};
    return problems;
}

QStringList edidWarnings(const EdidImage &image, qint64 fileSize)
{
    return detailsOf(edidWarningProblems(image, fileSize));
}

QList<EdidProblem> edidProblems(const EdidImage &image, qint64 fileSize)
{
    QList<EdidProblem> problems;
    if (!hasEdidHeader(image))
        problems << EdidProblem{texts::EdidBriefNotAnEdid, notAnEdidText(image)};
    const int failing = failingChecksumBlocks(image);
    const QStringList checks = edidChecksumLines(image);
    for (int block = 0; block < 2; ++block)
        if (failing & (1 << block))
            problems << EdidProblem{texts::EdidBriefChecksum.arg(block), checks[block]};
    return problems + edidWarningProblems(image, fileSize);
}

QString problemCount(qsizetype count)
{
    return count == 1 ? texts::EdidOneProblem : texts::EdidSomeProblems.arg(count);
}

QString edidProblemsStatus(const QList<EdidProblem> &problems)
{
    if (problems.isEmpty())
        return {};
    QString first = problems.first().brief;
    // The ellipsis marks that more problems follow the first.
    if (problems.size() > 1)
        first += QStringLiteral(" …");
    return texts::StatusEdidProblems.arg(problemCount(problems.size()), first);
}

} // namespace ridadu
