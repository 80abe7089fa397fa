#pragma once
// What the EDID window says about the image in its grid: a one-line heading
// naming the display, readable sections of what the decoder found, and the
// checks and warnings a display or source would raise.

#include "model/edid_decoder.h"
#include "model/edid_image.h"
#include "model/edid_problems.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ridadu {

// The decoder's facts for an image: both blocks, or only the base block when
// the second one is all zeros.
EdidFacts decodeEdidImage(const EdidImage &image);

// "SAM 0x0F5A · SAMSUNG · 1920×1080 @ 60.00 Hz"; parts the EDID lacks are left out.
QString edidHeading(const EdidFacts &facts);

// The heading of an image, or what its first bytes are when its header is wrong.
QString edidImageHeading(const EdidImage &image);

// The checksum of each block, "Block 0 checksum OK" or what byte 127/255 should hold.
QStringList edidChecksumLines(const EdidImage &image);

// The whole summary text: heading, the problems, sections and checks.
QString edidSummaryText(const EdidImage &image, qint64 fileSize = -1);

// "0", "1" or "0 and 1": the blocks whose sum fails.
QString failingBlocksText(int failingBlocks);
// The status line for an image whose sums fail: "CheckSum error! (block 1)".
QString checksumErrorStatus(const EdidImage &image);

// What a user is told of an image that fails the EDID check: the message box
// text and the status line. Nothing for an image that passes.
struct EdidCheckFailure {
    EdidVerdict verdict = EdidVerdict::FormatError;
    QString message;
    QString status;
};
std::optional<EdidCheckFailure> edidCheckFailure(const EdidImage &image);

} // namespace ridadu
