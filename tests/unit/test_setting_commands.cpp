// The settings window's command lines, composed without any window.

#include "model/setting_commands.h"

#include <QTest>

using namespace ridadu::settings;

class SettingCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Going by the rows, the value is 2 when HDMI is on, plus 1 when UTP is off. For example, HDMI
    // ON with UTP OFF gives 3.
    void longCableValue_data()
    {
        QTest::addColumn<bool>("hdmiOn");
        QTest::addColumn<bool>("utpOff");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("HDMI OFF, UTP ON") << false << false << QByteArray("slc 0");
        QTest::newRow("HDMI OFF, UTP OFF") << false << true << QByteArray("slc 1");
        QTest::newRow("HDMI ON, UTP ON") << true << false << QByteArray("slc 2");
        QTest::newRow("HDMI ON, UTP OFF") << true << true << QByteArray("slc 3");
    }
    void longCableValue()
    {
        QFETCH(bool, hdmiOn);
        QFETCH(bool, utpOff);
        QFETCH(QByteArray, line);
        QCOMPARE(longCableLine(longCableMode(hdmiOn, utpOff)), line);
    }

    // Outputs are counted from 0 here. Index 8 means all outputs and is written as 10, not 8.
    void utpEnforce_data()
    {
        QTest::addColumn<int>("output");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("Output 1 ON") << 0 << true << QByteArray("utp 0 1");
        QTest::newRow("Output 3 ON") << 2 << true << QByteArray("utp 2 1");
        QTest::newRow("Output 8 OFF") << 7 << false << QByteArray("utp 7 0");
        QTest::newRow("All ON is 10, not 8") << 8 << true << QByteArray("utp 10 1");
        QTest::newRow("All OFF") << 8 << false << QByteArray("utp 10 0");
    }
    void utpEnforce()
    {
        QFETCH(int, output);
        QFETCH(bool, on);
        QFETCH(QByteArray, line);
        QCOMPARE(utpLine(output, on), line);
    }

    // Indexes are zero-based and pass through unchanged. A destination of 8 means all and is
    // written as 10. Setting either side to -1 gives an empty optional, not an empty line.
    void copyEdid_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("destination");
        QTest::addColumn<QByteArray>("line"); // empty: nothing to send
        QTest::newRow("Output2 to ALL") << 1 << 8 << QByteArray("sed 1 10");
        QTest::newRow("Output8 to Input3") << 7 << 2 << QByteArray("sed 7 2");
        QTest::newRow("Output1 to Input1") << 0 << 0 << QByteArray("sed 0 0");
        QTest::newRow("no destination") << 2 << -1 << QByteArray();
        QTest::newRow("no source") << -1 << 3 << QByteArray();
    }
    void copyEdid()
    {
        QFETCH(int, source);
        QFETCH(int, destination);
        QFETCH(QByteArray, line);
        const auto composed = copyEdidLine(source, destination);
        // Checking both value_or and has_value tells a missing line apart from an empty one.
        QCOMPARE(composed.value_or(QByteArray()), line);
        QCOMPARE(composed.has_value(), !line.isEmpty());
    }

    void indexedLines_data()
    {
        QTest::addColumn<QByteArray>("mnemonic");
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("Quick Switch") << QByteArray("swm") << 1 << QByteArray("swm 1");
        QTest::newRow("IR Back OFF") << QByteArray("sir") << 0 << QByteArray("sir 0");
        QTest::newRow("Fixed 1080I Streo") << QByteArray("smd") << 5 << QByteArray("smd 5");
        // The index goes out as an upper-case hex digit, so 11 becomes "B".
        QTest::newRow("upper-case hex") << QByteArray("smd") << 11 << QByteArray("smd B");
    }
    void indexedLines()
    {
        QFETCH(QByteArray, mnemonic);
        QFETCH(int, index);
        QFETCH(QByteArray, line);
        QCOMPARE(indexedLine(mnemonic.constData(), index), line);
    }
};

QTEST_GUILESS_MAIN(SettingCommandsTest)
#include "test_setting_commands.moc"
