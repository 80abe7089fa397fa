// A pulled cable and the adapter coming back, played by the simulator closing
// its pseudo-terminal (--close-after) and a new one on the same --link path:
// the program reopens by itself and the lamps come back from the connection
// check's answer. The user's own Disconnect is never undone.

#include "core/texts.h"
#include "support/com_port_mapping.h"
#include "support/main_window_probe.h"
#include "support/recording_dialogs.h"
#include "support/sim_process.h"
#include "support/user_input.h"
#include "ui/common/lamp_widget.h"
#include "ui/main/main_window.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace ridadu;
using test::litLamps;
using test::RecordingDialogs;
using test::SimProcess;

namespace {
const QString ConnectionCheck = QStringLiteral("<- 7B 7B 12 01 00 03 7D 7D");
}

class ReconnectWithSimulatorTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString comport() const { return dir.filePath("COMPORT"); }
    QString link() const { return dir.filePath("com"); }
    QPushButton *connectButton(MainWindow &w) { return w.findChild<QPushButton *>("Command7"); }

private slots:
    void init() { test::ComPortMapping::clearAll(); }

    void lostLinkReconnectsByItself()
    {
        // The check (8 bytes) and one route (9) are answered; the next byte pulls the cable.
        SimProcess first;
        QVERIFY(first.start({"--link", link(), "--close-after", "18"}));
        test::ComPortMapping com1(1, link());
        RecordingDialogs dialogs;
        MainWindow w(comport());
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(w), QStringLiteral("12345678"), 3000);
        dialogs.withdrawnNotes.clear(); // the start-up open had nothing to take down
        QTest::mouseClick(test::gridButton(w, 35), Qt::LeftButton); // output 3 from input 5
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(w), QStringLiteral("12545678"), 3000);
        QTest::mouseClick(test::gridButton(w, 11), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!first.isRunning(), 3000);
        QCOMPARE(first.exitCode(), 0);

        QTRY_VERIFY_WITH_TIMEOUT(!w.portIsOpen(), 3000);
        QTest::qWait(600); // the device stays away a while
        QVERIFY(!w.portIsOpen());
        QCOMPARE(connectButton(w)->text(), texts::Connect);
        QVERIFY(w.findChild<LampWidget *>("Shape16")->isLit());
        QCOMPARE(dialogs.messages.size(), 1u);
        QVERIFY2(dialogs.messages[0].text.contains("was lost: " + texts::DeviceWentAway) &&
                     dialogs.messages[0].text.contains(texts::WillReconnect),
                 qPrintable(dialogs.messages[0].text));
        QVERIFY(dialogs.withdrawnNotes.isEmpty());

        SimProcess second; // the adapter is back, with the switcher's own routing
        QVERIFY(second.start({"--link", link()}));
        QTRY_VERIFY_WITH_TIMEOUT(w.portIsOpen(), 1500);
        QCOMPARE(connectButton(w)->text(), texts::Disconnect);
        QVERIFY(w.findChild<LampWidget *>("Shape15")->isLit());
        QCOMPARE(dialogs.withdrawnNotes, QStringList{MainWindow::LostConnectionNote});
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(w), QStringLiteral("12345678"), 3000);
        QVERIFY(second.log().contains(ConnectionCheck));
        QTest::qWait(2200); // the answer stopped the watchdog: still one message
        QCOMPARE(dialogs.messages.size(), 1u);
    }

    void usersDisconnectIsNotUndone()
    {
        auto first = std::make_unique<SimProcess>();
        QVERIFY(first->start({"--link", link()}));
        test::ComPortMapping com1(1, link());
        RecordingDialogs dialogs;
        MainWindow w(comport());
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(w), QStringLiteral("12345678"), 3000);
        test::press(connectButton(w));
        QVERIFY(!w.portIsOpen());

        first.reset(); // unplugged and plugged in again while disconnected
        SimProcess second;
        QVERIFY(second.start({"--link", link()}));
        QTest::qWait(1200);
        QVERIFY(!w.portIsOpen());
        QVERIFY(!second.log().contains(ConnectionCheck));
        QVERIFY(dialogs.messages.empty());
    }
};

QTEST_MAIN(ReconnectWithSimulatorTest)
#include "test_reconnect_with_simulator.moc"
