#pragma once
// What is wrong with an EDID image, worst first: a header that is not an EDID's,
// failing checksums, then what a display or source would misread. Each problem
// has a few words for a status line and a sentence for the summary.

#include "model/edid_image.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ridadu {

struct EdidProblem {
    QString brief;  // "extension count (byte 126)"
    QString detail; // the whole sentence
};

// "Not an EDID: bytes 0–7 are 50 4B 03 04 …, not 00 FF FF FF FF FF FF 00."
QString notAnEdidText(const EdidImage &image);

// Problems that do not stop a download but deserve a look. fileSize is what a
// loaded file held, or -1 when the image did not come from a file.
QList<EdidProblem> edidWarningProblems(const EdidImage &image, qint64 fileSize = -1);
QStringList edidWarnings(const EdidImage &image, qint64 fileSize = -1);

// Every problem, the header first, then the checksums, then the warnings.
QList<EdidProblem> edidProblems(const EdidImage &image, qint64 fileSize = -1);

// "1 problem", "3 problems".
QString problemCount(qsizetype count);
// The status line naming the first of them: "2 problems: extension count …".
QString edidProblemsStatus(const QList<EdidProblem> &problems);

} // namespace ridadu
