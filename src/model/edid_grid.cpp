/*
 * Converts between the EDID image and its hex-grid text. The grid is addressed in two-character
 * units through a 1-based cursor, so unit n covers 0-based characters 2n-2 and 2n-1. Two spaces
 * and CR LF each fill exactly one unit, which is what lets the readers skip them as whole units.
 * parseGrid reads values leniently. takeStrict and locateGridValues require exact hex pairs and
 * report a GridFault with a line and column, which describeGridFault turns into a message.
 */
#include "model/edid_grid.h"

#include "core/frame_format.h"
#include "core/hex_text.h"
#include "core/texts_edid.h"

namespace ridadu {

namespace {
const QString TwoSpaces = QStringLiteral("  ");
const QString CrLf = QStringLiteral("\r\n");

bool isSeparator(const QString &unit)
{
    return unit == TwoSpaces || unit == CrLf;
}

// The unit at the cursor, skipping separators; the cursor ends behind it.
QString takeUnit(const QString &grid, int &cursor)
{
    // Post-increment leaves the cursor behind the unit. An empty unit at the end is not a
    // separator, so the loop stops there.
    QString unit = gridUnit(grid, cursor++);
    while (isSeparator(unit))
        unit = gridUnit(grid, cursor++);
    return unit;
}

void locate(const QString &grid, int cursor, GridFault &fault)
{
    // The cursor passed in is the failing unit's own cursor. Clamping means an end-of-grid fault
    // points just past the last character; for example, cursor 3 gives start 4.
    const qsizetype start = std::min<qsizetype>(2 * qsizetype(cursor - 1), grid.size());
    // With no earlier newline, lastIndexOf gives -1, so the line starts at 0.
    const qsizetype lineStart = start == 0 ? 0 : grid.lastIndexOf(u'\n', start - 1) + 1;
    fault.line = int(grid.left(start).count(u'\n')) + 1;
    fault.column = int(start - lineStart) + 1;
}

// A line break inside a unit shows as one symbol rather than as control characters.
QString shown(QString unit)
{
    return unit.replace(CrLf, QStringLiteral("\u23CE"))
        .replace(u'\r', QChar(0x23CE))
        .replace(u'\n', QChar(0x23CE));
}
} // namespace

QString fileLoadLayout(const EdidImage &image)
{
    QString text;
    // 256 values at four characters each is 1024, plus 16 CR LF pairs is 32 more, which is the
    // exact length.
    text.reserve(EdidSize * 4 + 32);
    for (int i = 0; i < EdidSize; ++i) {
        text += hexByte(image[std::size_t(i)]) + TwoSpaces;
        if ((i + 1) % 16 == 0)
            text += CrLf;
    }
    return text;
}

QString readBackUnit(std::uint8_t value, int index)
{
    return hexByte(value) + ((index + 1) % 16 == 0 ? CrLf : TwoSpaces);
}

QString gridUnit(const QString &grid, int cursor)
{
    // Cursor 1 gives characters 0 and 1. A cursor below 1 or past the end gives an empty unit,
    // which callers read as the end of the grid.
    const qsizetype start = 2 * qsizetype(cursor - 1);
    if (cursor < 1 || start >= grid.size())
        return {};
    return grid.mid(start, 2);
}

EdidImage parseGrid(const QString &grid, int &cursor)
{
    EdidImage image{};
    cursor = 1;
    for (auto &byte : image)
        byte = leadingHexValue(takeUnit(grid, cursor));
    return image;
}

StrictTake takeStrict(const QString &grid, int &cursor, int count)
{
    StrictTake take;
    int at = cursor;
    while (take.values.size() < count) {
        const QString unit = takeUnit(grid, at);
        // A unit shorter than two characters, such as a final lone character, also fails here.
        const int high = unit.size() == 2 ? hexDigitValue(unit[0]) : -1;
        const int low = unit.size() == 2 ? hexDigitValue(unit[1]) : -1;
        if (high < 0 || low < 0) {
            GridFault fault;
            fault.valuesTaken = int(take.values.size());
            fault.unit = unit;
            // takeUnit has already moved past the failing unit, so at - 1 is that unit's cursor.
            // The caller's cursor is left untouched.
            locate(grid, at - 1, fault);
            take.fault = fault;
            return take;
        }
        // For example, "3F" gives 3 * 16 + 15 = 63.
        take.values.append(char(high * 16 + low));
    }
    cursor = at;
    return take;
}

GridValues locateGridValues(const QString &grid)
{
    GridValues found;
    int cursor = 1;
    for (int i = 0; i < EdidSize; ++i) {
        const StrictTake take = takeStrict(grid, cursor, 1);
        if (take.fault) {
            found.fault = take.fault;
            // takeStrict counted 0 in its one-value take; here that is replaced by the number of
            // values taken over the whole grid.
            found.fault->valuesTaken = i;
            return found;
        }
        found.image[std::size_t(i)] = std::uint8_t(take.values[0]);
        // The cursor stands behind the value's unit.
        found.positions[std::size_t(i)] = 2 * (cursor - 2);
    }
    return found;
}

QString describeGridFault(const GridFault &fault, int firstIndex)
{
    // The index wraps into 0 to 255. For 0x4B, the row is "40" and the column is "0B".
    const int index = (firstIndex + fault.valuesTaken) & 0xFF;
    const QString row = hexByte(std::uint8_t(index & 0xF0));
    const QString column = hexByte(std::uint8_t(index & 0x0F));
    // An empty grid at offset 0 gets its own message.
    if (fault.endOfGrid() && firstIndex + fault.valuesTaken == 0)
        return texts::EdidGridEmpty; // "row 00 is missing" would not say what to do
    if (fault.endOfGrid())
        return texts::EdidGridShort.arg(row, column);
    return texts::EdidGridBadValue.arg(QString::number(fault.line), QString::number(fault.column),
                                       shown(fault.unit), row, column);
}

} // namespace ridadu
