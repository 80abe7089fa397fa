#pragma once
// The EDID hex grid as text: the two layouts the window writes, and the parser
// that reads it back in two-character units from a 1-based grid cursor. Line
// breaks count as CR LF (two characters), as the units require; a text box's
// "\n" must be turned back into CR LF before parsing.

#include "model/edid_image.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace ridadu {

// Two upper-case hex digits, "0" first below 0x10.

// After a file load: every value followed by two spaces, and every 16th
// additionally by CR LF.
QString fileLoadLayout(const EdidImage &image);

// One value as a device read appends it: two spaces after it, or CR LF
// directly when it is the 16th of its line. index counts from 0.
QString readBackUnit(std::uint8_t value, int index);

// The unit at the cursor: characters 2n-1 and 2n; shorter or empty near the end.
QString gridUnit(const QString &grid, int cursor);

// How check and Save as read the grid: sets the cursor to 1 and reads 256 values,
// skipping units of two spaces or CR LF. A unit is read leniently, with
// leadingHexValue.
EdidImage parseGrid(const QString &grid, int &cursor);

// Where a strict take stopped: a unit that is not two hex digits, or the end of
// the grid (unit empty).
struct GridFault {
    int valuesTaken = 0; // good values taken before it
    QString unit;
    int line = 1; // 1-based position of the unit in the text
    int column = 1;
    bool endOfGrid() const { return unit.isEmpty(); }
};

struct StrictTake {
    QByteArray values;
    std::optional<GridFault> fault;
};

// Takes count values from the cursor on, as Download does: separators are
// skipped, every other unit must be exactly two hex digits. On success the
// cursor stands behind the last value taken; on a fault it is left unchanged.
StrictTake takeStrict(const QString &grid, int &cursor, int count);

// All 256 values of a grid read as Download reads them, with where each one
// stands in the text (0-based, counting CR LF as two characters).
struct GridValues {
    EdidImage image{};
    std::array<int, EdidSize> positions{};
    std::optional<GridFault> fault; // the grid does not hold 256 values
};
GridValues locateGridValues(const QString &grid);

// The message for a fault; firstIndex is the image offset of the take's first value.
QString describeGridFault(const GridFault &fault, int firstIndex);

} // namespace ridadu
