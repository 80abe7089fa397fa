// Port names: what a name keeps, the JSON file both ways, what an import
// refuses and why, and the settings they are kept in.

#include "model/io_names.h"
#include "session/room_setup.h"
#include "support/private_settings.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ridadu;

// Names are held per port in fixed arrays. These tests cover cleaning one name, the JSON export
// and import, and RoomSetup keeping names and locks in the settings.
class IoNamesTest : public QObject {
    Q_OBJECT
    test::PrivateSettings privateSettings;

private slots:
    // The settings are cleared before every test, so no test sees names or locks left by another.
    void init() { test::PrivateSettings::clear(); }

    void cleaning_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plain") << "Blu-ray"
                               << "Blu-ray";
        // Control characters (CR, LF, tab) are removed rather than replaced, so the pieces on
        // either side join up.
        QTest::newRow("line breaks and tabs") << "Blu\r\n-ray\t"
                                              << "Blu-ray";
        // The length 7 keeps the NUL inside the string. The ESC and the NUL are removed, but the
        // printable "[2J" after the ESC stays.
        QTest::newRow("escape and NUL") << QString::fromLatin1("A\x1B[2J\0B", 7) << "A[2JB";
        QTest::newRow("unicode line separator") << QString("A") + QChar(0x2028) + "B"
                                                << "AB";
        // Names are cut to 24 characters; "Projector in the main ha" is exactly 24.
        QTest::newRow("cut at 24") << "Projector in the main hall left"
                                   << "Projector in the main ha";
        // Spaces at either end are trimmed, while inner spaces and non-ASCII characters are kept.
        QTest::newRow("blank ends") << "  Stage  "
                                    << "Stage";
        QTest::newRow("non-ASCII kept") << "Bühne ☆"
                                        << "Bühne ☆";
    }
    void cleaning()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(cleanIoName(typed), kept);
    }

    void jsonRoundTrip()
    {
        IoNames names;
        names.inputs[4] = QStringLiteral("Blu-ray \"4K\"");
        names.outputs[2] = QStringLiteral("Projector");
        // The quotes inside the name check that JSON escaping survives the round trip.
        const IoNamesImport back = ioNamesFromJson(ioNamesToJson(names));
        QVERIFY(back.names);
        QCOMPARE(*back.names, names);
    }

    void importsRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("problem");
        // Each problem text is pinned word for word, including the byte position reported by the
        // JSON parser.
        QTest::newRow("not JSON") << QByteArray("inputs: Blu-ray")
                                  << "not JSON: illegal value at byte 1";
        QTest::newRow("a list") << QByteArray("[\"a\"]")
                                << "not a names file: expected an object with \"inputs\" and "
                                   "\"outputs\"";
        QTest::newRow("no outputs")
            << QByteArray(R"({"inputs": []})") << "\"outputs\" is missing or not a list of names";
        // More than eight names in a list refuses the whole file rather than cutting the list.
        QTest::newRow("nine inputs")
            << QByteArray(R"({"inputs": ["1","2","3","4","5","6","7","8","9"], "outputs": []})")
            << "9 input names; at most 8";
        // Import refuses an overlong name that cleanIoName would cut. The count is one-based, so
        // the second entry is output 2.
        QTest::newRow("too long")
            << QByteArray(R"({"inputs": [], "outputs": ["", "1234567890123456789012345"]})")
            << "output 2: the name is longer than 24 characters";
        QTest::newRow("a number") << QByteArray(R"({"inputs": [7], "outputs": []})")
                                  << "input 1: the name is not text";
    }
    void importsRefused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, problem);
        const IoNamesImport result = ioNamesFromJson(json);
        QVERIFY(!result.names);
        QCOMPARE(result.problem, problem);
    }

    void importCleansAndFillsTheRest()
    {
        // Control characters are cleaned on import, and a name of exactly 24 characters is
        // accepted. Ports that the file does not list come back empty.
        const IoNamesImport result = ioNamesFromJson(
            R"({"inputs": ["Blu-ray\n", "123456789012345678901234"], "outputs": ["Projector"]})");
        QVERIFY(result.names);
        QCOMPARE(result.names->inputs[0], QStringLiteral("Blu-ray"));
        QCOMPARE(result.names->inputs[1], QStringLiteral("123456789012345678901234"));
        QCOMPARE(result.names->inputs[2], QString());
        QCOMPARE(result.names->outputs[0], QStringLiteral("Projector"));
    }

    void setupKeepsNamesAndLocksInTheSettings()
    {
        {
            RoomSetup setup;
            QSignalSpy names(&setup, &RoomSetup::namesChanged);
            QSignalSpy locks(&setup, &RoomSetup::locksChanged);
            IoNames typed;
            typed.outputs[2] = QStringLiteral("Projector\n");
            setup.setNames(typed);
            setup.setLocked(3, true);
            setup.setLocked(8, true);
            setup.setLocked(8, false);
            // setNames emits once. Every setLocked call emits, the unlock of output 8 included,
            // which gives three.
            QCOMPARE(names.size(), 1);
            QCOMPARE(locks.size(), 3);
        }
        const RoomSetup reopened;
        // The name comes back cleaned of its line break.
        QCOMPARE(reopened.names().outputs[2], QStringLiteral("Projector"));
        // Only output 3 stays locked, so the mask is bit 2, 0x04. Output 8 was locked and then
        // unlocked.
        QCOMPARE(reopened.lockedOutputs(), std::uint8_t(0x04));
        QVERIFY(reopened.isLocked(3));
    }

    void crosspointText_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");
        QTest::newRow("both") << "Projector"
                              << "Blu-ray"
                              << "Output 3 Projector: input 5 Blu-ray";
        QTest::newRow("output only") << "Projector"
                                     << ""
                                     << "Output 3 Projector: input 5";
        // With neither port named, the text is empty.
        QTest::newRow("neither") << ""
                                 << ""
                                 << "";
    }
    void crosspointText()
    {
        QFETCH(QString, output);
        QFETCH(QString, input);
        QFETCH(QString, text);
        IoNames names;
        names.outputs[2] = output;
        names.inputs[4] = input;
        // namedCrosspoint takes one-based ports: output 3 and input 5 match outputs[2] and
        // inputs[4].
        QCOMPARE(namedCrosspoint(names, 3, 5), text);
    }
};

QTEST_GUILESS_MAIN(IoNamesTest)
#include "test_io_names.moc"
