// The words Undo and Redo use for a change: which outputs, which inputs.

#include "model/routing_change.h"

#include <QTest>

using namespace ridadu;

class RoutingChangeTest : public QObject {
    Q_OBJECT
private slots:
    // Bit 0 stands for number 1. A run of three or more collapses into an en-dash range, while a
    // run of two stays a list. For example, 0b1011'1101 has bits 0, 2–5 and 7, which gives "1,
    // 3–6, 8".
    void numberLists_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 0x04 << "3";
        QTest::newRow("two in a row stay a list") << 0x03 << "1, 2";
        QTest::newRow("three in a row are a range") << 0x07 << "1–3";
        QTest::newRow("all") << 0xFF << "1–8";
        QTest::newRow("mixed") << 0b1011'1101 << "1, 3–6, 8";
        QTest::newRow("none") << 0 << "";
    }
    void numberLists()
    {
        QFETCH(int, bits);
        QFETCH(QString, text);
        QCOMPARE(numberListText(std::uint8_t(bits)), text);
    }

    // Only outputs whose before and after differ are named: 1, 2 and 4, since output 3 holds 0 in
    // both. The after values share one input, so a single input is named. Once output 2 is set to
    // 5, redo lists both inputs. only(0x02) narrows the change to output 2.
    void undoAndRedoTexts()
    {
        RoutingChange change;
        change.before = {1, 2, 0, 4, 0, 0, 0, 0};
        change.after = {3, 3, 0, 3, 0, 0, 0, 0};
        QCOMPARE(undoText(change), QStringLiteral("Undo: outputs 1, 2, 4 back from input 3"));
        change.after[1] = 5;
        QCOMPARE(redoText(change), QStringLiteral("Redo: outputs 1, 2, 4 to inputs 3, 5"));
        QCOMPARE(undoText(change.only(0x02)), QStringLiteral("Undo: output 2 back from input 5"));
    }
};

QTEST_MAIN(RoutingChangeTest)
#include "test_routing_change.moc"
