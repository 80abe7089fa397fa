// The IR code editor's rules: the form of one code, and the three checks of
// "Write Code" as a table of grids -> colours, status and whether a line goes out.

#include "model/ir_code_checks.h"

#include <QMap>
#include <QTest>

using namespace ridadu::ir;

namespace {
using Overrides = QMap<int, QString>;
using Boxes = QList<int>;

// Every box a distinct valid code ("80" ... "D0"), then the row's changes.
CodeTexts grid(const Overrides &overrides)
{
    CodeTexts codes;
    // Box i starts as 0x80 + i written in upper-case hex, so no two boxes share a code.
    for (int i = 0; i < CodeBoxes; ++i)
        codes[std::size_t(i)] = QString::number(0x80 + i, 16).toUpper();
    // Override keys are box indexes, and box 0 is the custom code.
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        codes[std::size_t(it.key())] = it.value();
    return codes;
}

// Returns the indexes of boxes with the wanted colour in ascending order, so the rows list boxes
// sorted.
Boxes boxesOf(const BoxColours &colours, BoxColour wanted)
{
    Boxes out;
    for (int i = 0; i < CodeBoxes; ++i)
        if (colours[std::size_t(i)] == wanted)
            out << i;
    return out;
}
} // namespace

// Each writeChecks row gives the code changes, the green boxes from an earlier press, the expected
// orange and green boxes, the status and whether a line is sent.
class IrCodeChecksTest : public QObject {
    Q_OBJECT
private slots:
    void isOneOrTwoHexDigitsTellsACode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // One or two ASCII hex digits in either case form a code. An empty text, three digits, a
        // non-hex letter, a trailing space, a sign or a full-width digit do not.
        QTest::newRow("one digit") << "A" << true;
        QTest::newRow("lower case") << "a" << true;
        QTest::newRow("two digits") << "0f" << true;
        QTest::newRow("mixed case") << "Fe" << true;
        QTest::newRow("digits") << "09" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("three digits") << "123" << false;
        QTest::newRow("g") << "g" << false;
        QTest::newRow("space after") << "1 " << false;
        QTest::newRow("sign") << "-1" << false;
        QTest::newRow("full-width digit") << QStringLiteral("\uFF11") << false;
    }
    void isOneOrTwoHexDigitsTellsACode()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isOneOrTwoHexDigits(text), valid);
    }

    void writeChecks_data()
    {
        QTest::addColumn<Overrides>("codes");
        QTest::addColumn<Boxes>("greenBefore"); // colours left from an earlier press
        QTest::addColumn<Boxes>("orange");
        QTest::addColumn<Boxes>("green");
        QTest::addColumn<CheckStatus>("status");
        QTest::addColumn<bool>("send");
        const auto none = CheckStatus::Unchanged;
        const auto form = CheckStatus::FormatError;
        const auto same = CheckStatus::SameCode;
        QTest::newRow("all distinct and valid")
            << Overrides{} << Boxes{} << Boxes{} << Boxes{} << none << true;
        QTest::newRow("one grid box empty")
            << Overrides{{10, ""}} << Boxes{} << Boxes{10} << Boxes{} << form << false;
        QTest::newRow("custom code empty")
            << Overrides{{0, ""}} << Boxes{} << Boxes{0} << Boxes{} << form << false;
        QTest::newRow("bad form in the > column")
            << Overrides{{80, "g1"}} << Boxes{} << Boxes{80} << Boxes{} << form << false;
        QTest::newRow("pasted three digits")
            << Overrides{{33, "123"}} << Boxes{} << Boxes{33} << Boxes{} << form << false;
        // Duplicates are found by comparing text without regard to case, so 0a and 0A match.
        QTest::newRow("0a and 0A are the same") << Overrides{{3, "0a"}, {40, "0A"}} << Boxes{}
                                                << Boxes{} << Boxes{3, 40} << same << false;
        // Values are not compared: A and 0A are different texts, so both go out.
        QTest::newRow("A and 0A differ")
            << Overrides{{3, "A"}, {40, "0A"}} << Boxes{} << Boxes{} << Boxes{} << none << true;
        QTest::newRow("same code in < and > columns")
            << Overrides{{65, "11"}, {80, "11"}} << Boxes{} << Boxes{} << Boxes{65, 80} << same
            << false;
        QTest::newRow("three alike") << Overrides{{1, "22"}, {2, "22"}, {64, "22"}} << Boxes{}
                                     << Boxes{} << Boxes{1, 2, 64} << same << false;
        // Box 0 is left out of the duplicate check. "85" is also the starting code of box 5, yet
        // nothing turns green.
        QTest::newRow("custom code equal to a grid code")
            << Overrides{{0, "85"}} << Boxes{} << Boxes{} << Boxes{} << none << true;
        // Bad form colours its box orange and duplicates colour theirs green. When both occur, the
        // status reports the duplicate.
        QTest::newRow("both faults: the duplicate message wins")
            << Overrides{{7, "zz"}, {8, "11"}, {9, "11"}} << Boxes{} << Boxes{7} << Boxes{8, 9}
            << same << false;
        // Only well-formed codes are compared for duplicates, so two equal bad codes stay orange
        // and the status is a format error.
        QTest::newRow("equal bad codes are orange, not green")
            << Overrides{{7, "zz"}, {50, "zz"}} << Boxes{} << Boxes{7, 50} << Boxes{} << form
            << false;
        // A green left from an earlier press survives a clean check, while the status stays
        // Unchanged and the line is sent.
        QTest::newRow("earlier green stays when nothing else is wrong")
            << Overrides{} << Boxes{20} << Boxes{} << Boxes{20} << none << true;
        // A box that was green and now holds a bad code turns orange.
        QTest::newRow("earlier green turns orange when now bad")
            << Overrides{{20, "x"}} << Boxes{20} << Boxes{20} << Boxes{} << form << false;
    }
    void writeChecks()
    {
        QFETCH(Overrides, codes);
        QFETCH(Boxes, greenBefore);
        QFETCH(Boxes, orange);
        QFETCH(Boxes, green);
        QFETCH(CheckStatus, status);
        QFETCH(bool, send);
        // Value-initialised colours, plus the greens of an earlier press, stand for the state
        // before this press.
        BoxColours before{};
        for (int i : greenBefore)
            before[std::size_t(i)] = BoxColour::Green;
        // checkCodes also takes the earlier colours, because its result depends on them.
        const WriteCheck check = checkCodes(grid(codes), before);
        QCOMPARE(boxesOf(check.colours, BoxColour::Orange), orange);
        QCOMPARE(boxesOf(check.colours, BoxColour::Green), green);
        QCOMPARE(check.status, status);
        QCOMPARE(check.send, send);
    }

    void linesKeepTheCodeAsTyped()
    {
        // Each line is "wic 0 " followed by the code exactly as typed, with its case and leading
        // zero kept.
        QCOMPARE(writeCodeLine(QStringLiteral("a")), QByteArray("wic 0 a"));
        QCOMPARE(writeCodeLine(QStringLiteral("0F")), QByteArray("wic 0 0F"));
        // The read line carries no code.
        QCOMPARE(readCodeLine(), QByteArray("ric 0"));
    }
};

QTEST_GUILESS_MAIN(IrCodeChecksTest)
#include "test_ir_code_checks.moc"
