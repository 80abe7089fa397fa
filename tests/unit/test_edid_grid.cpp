// The EDID hex grid as text: the two layouts, the lenient parser of check and
// Save as with its shared cursor, and the strict take of Download with the
// place it names when it refuses.

#include "core/frame_format.h"
#include "model/edid_grid.h"

#include <QTest>

using namespace ridadu;

namespace {
// 00 01 02 ... FF: every value tells where it came from.
EdidImage countingImage()
{
    // Each byte equals its index, so a byte that lands in the wrong place shows in a failure diff
    // where it came from.
    EdidImage image{};
    for (int i = 0; i < EdidSize; ++i)
        image[std::size_t(i)] = std::uint8_t(i);
    return image;
}

// Joins one readBackUnit per index; the index decides the unit's ending, so 16 units of four
// characters each make one 64-character line.
QString readBackLayout(const EdidImage &image)
{
    QString text;
    for (int i = 0; i < EdidSize; ++i)
        text += readBackUnit(image[std::size_t(i)], i);
    return text;
}

// Copies the first count bytes into a QByteArray so that QCOMPARE can print both sides when they
// differ.
QByteArray bytesOf(const EdidImage &image, int count = EdidSize)
{
    return QByteArray(reinterpret_cast<const char *>(image.data()), count);
}
} // namespace

class EdidGridTest : public QObject {
    Q_OBJECT
private slots:
    // Every unit here is "XX" plus two blanks, the last of a line too, and "\r\n" follows it: 16 ×
    // 4 + 2 = 66 characters per line, 16 lines.
    void fileLoadLayout()
    {
        const QString text = ridadu::fileLoadLayout(countingImage());
        QCOMPARE(text.left(66), QStringLiteral("00  01  02  03  04  05  06  07  08  09  0A  0B  "
                                               "0C  0D  0E  0F  \r\n"));
        QCOMPARE(text.right(66), QStringLiteral("F0  F1  F2  F3  F4  F5  F6  F7  F8  F9  FA  FB  "
                                                "FC  FD  FE  FF  \r\n"));
        QCOMPARE(text.size(), 16 * 66);
    }

    // Here a line's last unit drops its blanks: 15 × 4 + 2 + 2 = 64 characters.
    void readBackLayout()
    {
        const QString text = ::readBackLayout(countingImage());
        QCOMPARE(text.left(64), QStringLiteral("00  01  02  03  04  05  06  07  08  09  0A  0B  "
                                               "0C  0D  0E  0F\r\n"));
        QVERIFY(text.endsWith(QStringLiteral("FD  FE  FF\r\n")));
        QCOMPARE(text.size(), 16 * 64);
        QCOMPARE(readBackUnit(0x0A, 14), QStringLiteral("0A  "));
        QCOMPARE(readBackUnit(0xB7, 31), QStringLiteral("B7\r\n"));
    }

    void bothLayoutsParseToTheImage()
    {
        const EdidImage image = countingImage();
        // parseGrid sets the cursor whatever it held on entry, so 99 has no effect on the result.
        int cursor = 99;
        QCOMPARE(bytesOf(parseGrid(ridadu::fileLoadLayout(image), cursor)), bytesOf(image));
        QCOMPARE(bytesOf(parseGrid(::readBackLayout(image), cursor)), bytesOf(image));
    }

    // leadingHexValue skips blanks (a tab counts as one), reads hex digits up to the first
    // character that is not one, and gives 0 when no digit comes first.
    void lenientUnit_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("value");
        QTest::newRow("two digits") << "7B" << 0x7B;
        QTest::newRow("lower case") << "ff" << 0xFF;
        QTest::newRow("letter then blank") << "A " << 0x0A;
        QTest::newRow("blank then letter") << " A" << 0x0A;
        QTest::newRow("tab is a blank") << "\tB" << 0x0B;
        QTest::newRow("stops at non-hex") << "1G" << 0x01;
        QTest::newRow("no digit first") << "G1" << 0;
        QTest::newRow("empty, past the end") << "" << 0;
        QTest::newRow("one blank") << " " << 0;
        QTest::newRow("half a line break") << "5\r" << 0x05;
    }
    void lenientUnit()
    {
        QFETCH(QString, unit);
        QFETCH(int, value);
        QCOMPARE(int(leadingHexValue(unit)), value);
    }

    // The cursor counts two-character units from 1. Units made only of blanks or of "\r\n" are
    // separators. Any other unit is a value, and past the text's end every unit reads as 0 until
    // 256 values are read. So cursorAfter is 256, plus the separators passed, plus one: "12  34
    // \r\n56" has two blank units and one line break, which gives 256 + 2 + 1 + 1.
    void parseQuirks_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QByteArray>("expected"); // the first bytes; the rest must be 0
        QTest::addColumn<int>("cursorAfter");
        // "00  FF  FF" with its first character deleted: every later unit straddles.
        QTest::newRow("deleted character shifts the rest")
            << "0  FF  FF" << QByteArray::fromHex("000F0F0F0F") << 257;
        QTest::newRow("short grid gives zeros")
            << "12  34  \r\n56" << QByteArray::fromHex("123456") << 256 + 2 + 1 + 1;
        QTest::newRow("empty grid") << "" << QByteArray() << 257;
        QTest::newRow("unit without digits is 0")
            << "XY  7E" << QByteArray::fromHex("007E") << 256 + 1 + 1;
        // "\n0" is not a separator and has no leading digit, so it becomes a 0 value and the "3"
        // after it becomes 03.
        QTest::newRow("LF alone is no separator")
            << "01  02  \n03" << QByteArray::fromHex("01020003") << 256 + 2 + 1;
    }
    void parseQuirks()
    {
        QFETCH(QString, grid);
        QFETCH(QByteArray, expected);
        QFETCH(int, cursorAfter);
        int cursor = 42;
        const EdidImage image = parseGrid(grid, cursor);
        QByteArray want = expected;
        // Only the leading bytes are listed, so the expected image is padded with zeros to the
        // full size.
        want.append(QByteArray(EdidSize - expected.size(), '\0'));
        // Spaced hex makes a failure show which byte differs.
        QCOMPARE(bytesOf(image).toHex(' '), want.toHex(' '));
        QCOMPARE(cursor, cursorAfter);
    }

    // Each takeStrict call takes the given count of values from the cursor and moves the cursor
    // past them, so 16 takes of 16 read the whole grid in order.
    void strictTakeWalksTheGridChunkByChunk()
    {
        const QString grid = ridadu::fileLoadLayout(countingImage());
        int cursor = 1;
        QByteArray all;
        for (int chunk = 0; chunk < 16; ++chunk) {
            const StrictTake take = takeStrict(grid, cursor, 16);
            QVERIFY(!take.fault);
            all += take.values;
        }
        QCOMPARE(all, bytesOf(countingImage()));
        QCOMPARE(cursor, 15 * 33 + 31 + 1); // behind the last value, before its separators
        // Only separators remain after the 256th value, so one more take reports the end of the
        // grid.
        QVERIFY(takeStrict(grid, cursor, 1).fault->endOfGrid());
    }

    // A refusal names the values already taken, the offending two-character unit, and its line and
    // column in characters, both counted from 1.
    void strictTakeRefuses_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("taken");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        const QString full = ridadu::fileLoadLayout(countingImage());
        QTest::newRow("letter then blank") << "A   01" << 0 << "A " << 1 << 1;
        QTest::newRow("blank then letter") << "00   A" << 1 << " A" << 1 << 5;
        QTest::newRow("not hex") << "00  G1" << 1 << "G1" << 1 << 5;
        // Removing the '0' of "01" at index 4 leaves "1 " at column 5, after one good value.
        QTest::newRow("deleted character") << QString(full).remove(4, 1) << 1 << "1 " << 1 << 5;
        QTest::newRow("on the second line")
            << QString(full).replace(66 + 8, 2, QStringLiteral("zz")) << 18 << "zz" << 2 << 9;
        // In the read-back layout "0F" sits at indexes 60–61, followed by "\r". Removing index 60
        // leaves "F\r" at column 61, after 15 values.
        QTest::newRow("half a line break")
            << QString(::readBackLayout(countingImage())).remove(60, 1) << 15
            << QStringLiteral("F\r") << 1 << 61;
        QTest::newRow("short") << full.left(66 * 15) << 240 << "" << 16 << 1;
        QTest::newRow("empty") << "" << 0 << "" << 1 << 1;
    }
    void strictTakeRefuses()
    {
        QFETCH(QString, grid);
        QFETCH(int, taken);
        QFETCH(QString, unit);
        QFETCH(int, line);
        QFETCH(int, column);
        int cursor = 1;
        const StrictTake take = takeStrict(grid, cursor, 256);
        QVERIFY(take.fault);
        QCOMPARE(take.fault->valuesTaken, taken);
        QCOMPARE(take.fault->unit, unit);
        QCOMPARE(take.fault->line, line);
        QCOMPARE(take.fault->column, column);
        QCOMPARE(cursor, 1); // a refused take moves nothing
    }

    // Lower-case digits are accepted, and the "\r\n" between 0f and 7d is skipped. The cursor ends
    // at 6, behind unit 5 ("7d").
    void strictTakeAcceptsLowerCase()
    {
        int cursor = 1;
        const StrictTake take = takeStrict(QStringLiteral("ab  0f\r\n7d"), cursor, 3);
        QVERIFY(!take.fault);
        QCOMPARE(take.values, QByteArray::fromHex("AB0F7D"));
        QCOMPARE(cursor, 6);
    }

    // The second argument is added to valuesTaken to place the value: 0x10 + 2 gives row 10,
    // column 02. The "\r" is shown as U+23CE. A default GridFault gives the empty-grid text.
    void faultMessagesNameThePlace()
    {
        GridFault bad;
        bad.valuesTaken = 2;
        bad.unit = QStringLiteral("F\r");
        bad.line = 2;
        bad.column = 63;
        QCOMPARE(describeGridFault(bad, 0x10),
                 QStringLiteral("Line 2, column 63 of the grid: \"F\u23CE\" is not a two-digit hex "
                                "value (it would be the value for row 10, column 02)."));
        GridFault shortGrid;
        shortGrid.valuesTaken = 0xF0;
        QCOMPARE(describeGridFault(shortGrid, 0),
                 QStringLiteral("The grid ends before all 256 values: the value for row F0, column "
                                "00 is missing. Fill all 16 lines of 16 values."));
        QCOMPARE(describeGridFault(GridFault{}, 0),
                 QStringLiteral("The grid is empty: open or read an EDID."));
    }
};

QTEST_MAIN(EdidGridTest)
#include "test_edid_grid.moc"
