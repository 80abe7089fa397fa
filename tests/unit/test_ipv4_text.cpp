// Dotted IPv4 text without a widget: what the address entry's write refuses at
// the edges, and the dot count that guards it.

#include "model/ipv4_text.h"

#include <QTest>

using namespace ridadu;

// parseIpv4 turns text into four fields or nothing, and ipv4Text writes the fields back. A round
// trip therefore shows both what is refused and the normal form.
class Ipv4TextTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read"); // empty: refused
        QTest::newRow("bounds low") << "0.0.0.0"
                                    << "0.0.0.0";
        QTest::newRow("bounds high") << "255.255.255.255"
                                     << "255.255.255.255";
        // Any number of leading zeros is taken, as long as the value stays in range.
        QTest::newRow("many leading zeros") << "0000000000000000000001.2.3.4"
                                            << "1.2.3.4";
        // Text after the fourth part, whether a lone dot or junk, is ignored.
        QTest::newRow("trailing dot") << "1.2.3.4."
                                      << "1.2.3.4";
        QTest::newRow("junk after the fourth part") << "1.2.3.4.x"
                                                    << "1.2.3.4";
        // Too many digits are refused instead of wrapping round to a small number.
        QTest::newRow("digits that would overflow") << "99999999999999999999.2.3.4"
                                                    << "";
        QTest::newRow("empty part") << "1..3.4"
                                    << "";
        QTest::newRow("last part missing") << "1.2.3."
                                           << "";
        // Only ASCII digits count: a sign, a space, an Arabic-Indic digit or a character that
        // merely looks like a dot is refused.
        QTest::newRow("sign") << "+1.2.3.4"
                              << "";
        QTest::newRow("space") << "1.2.3. 4"
                               << "";
        QTest::newRow("non-ASCII digit") << QString::fromUtf8("1.2.3.\u0664") << "";
        QTest::newRow("dot look-alikes only") << QString::fromUtf8("1\u012E2\u012E3\u012E4") << "";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        const auto fields = parseIpv4(text);
        // A refusal gives an empty optional and compares as an empty QString, which no accepted
        // address can produce.
        QCOMPARE(fields ? ipv4Text(*fields) : QString(), read);
    }

    void countIf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("count");
        QTest::newRow("dots") << "1.2.3"
                              << "." << 2;
        // Only the first character of what is counted, so ".x" counts dots.
        QTest::newRow("first character of what counts") << "a.b.c"
                                                        << ".x" << 2;
        QTest::newRow("empty text") << ""
                                    << "." << 0;
        // Characters, not the bytes of their UTF-16 form: U+012E holds 0x2E and
        // U+5730 holds 0x30 ("0"), yet neither is the character counted.
        QTest::newRow("U+012E is no dot")
            << QString::fromUtf8("1\u012E2\u012E3\u012E4") << "." << 0;
        QTest::newRow("U+5730 is no zero") << QString::fromUtf8("\u5730\u5740") << "0" << 0;
    }
    void countIf()
    {
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(int, count);
        QCOMPARE(countOccurrences(text, what), count);
    }
};

QTEST_MAIN(Ipv4TextTest)
#include "test_ipv4_text.moc"
