// The program against the switcher simulator over a pseudo-terminal: the
// connection check and its lamps, the watchdog, Connect/Disconnect, the far end
// vanishing and coming back, and two programs on one port.

#include "core/texts.h"
#include "support/auto_reconnect_off.h"
#include "support/com_port_mapping.h"
#include "support/main_window_probe.h"
#include "support/recording_dialogs.h"
#include "support/sim_process.h"
#include "support/user_input.h"
#include "ui/common/lamp_widget.h"
#include "ui/main/lamp_grid.h"
#include "ui/main/main_window.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ridadu;
using test::choose;
using test::gridButton;
using test::litLamps;
using test::RecordingDialogs;
using test::SimProcess;

namespace {
// Counts the dialogs whose text matches exactly. Each comparison adds 0 or 1.
int countMessages(const RecordingDialogs &d, const QString &text)
{
    int n = 0;
    for (const auto &m : d.messages)
        n += m.text == text;
    return n;
}
} // namespace

// Each slot builds its own simulator, mapping and window. Init deletes COMPORT and every port
// mapping so that nothing carries over between slots.
class ProgramWithSimulatorTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString comport() const { return dir.filePath("COMPORT"); }
    QString link() const { return dir.filePath("com"); }
    // Command7 is both Connect and Disconnect, and its text shows which one a press will do.
    QPushButton *connectButton(MainWindow &w) { return w.findChild<QPushButton *>("Command7"); }

private slots:
    void init()
    {
        QFile::remove(comport());
        test::ComPortMapping::clearAll();
    }

    void startUpShowsTheSwitchersRouting_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("port");
        QTest::newRow("no COMPORT: COM1") << QByteArray() << 1;
        // A stored "2" makes the window open COM3, while no file means COM1.
        QTest::newRow("COMPORT 2: COM3") << QByteArray("2\r\n") << 3;
    }
    void startUpShowsTheSwitchersRouting()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, port);
        if (!stored.isEmpty()) {
            QFile f(comport());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(stored);
        }
        SimProcess sim;
        QVERIFY(sim.start({"--link", link()}));
        test::ComPortMapping mapped(port, link());
        RecordingDialogs dialogs;
        MainWindow w(comport());
        QVERIFY(w.portIsOpen());
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(w), QStringLiteral("12345678"), 3000);
        // Timer2 must already have stopped once the status arrived.
        QVERIFY(!w.findChild<QTimer *>("Timer2")->isActive());
        // The simulator's log must hold the status query the window sent at start-up.
        QVERIFY(sim.log().contains("7B 7B 12 01 00 03 7D 7D"));
        QTest::qWait(2200);
        // 2.2 s pass with no dialog at all.
        QVERIFY(dialogs.messages.empty()); // the answer stopped the watchdog
    }

    void silentSwitcherWarnsOnce()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--silent", "--link", link()}));
        test::ComPortMapping com1(1, link());
        RecordingDialogs dialogs;
        int shownWhileOpen = 0;
        // Blocking 2.5 s inside the dialog lets the window's timers run on, as under a real modal
        // box, so a second warning would show up here.
        dialogs.onMessage = [&](const test::RecordedMessage &) {
            // Like a real box: time passes with the box up.
            ++shownWhileOpen;
            QTest::qWait(2500);
        };
        MainWindow w(comport());
        QVERIFY(w.portIsOpen());
        QTRY_COMPARE_WITH_TIMEOUT(int(dialogs.messages.size()), 1, 4000);
        // Another 2.5 s after the first dialog, and the count must still be one.
        QTest::qWait(2500);
        QCOMPARE(countMessages(dialogs, texts::DeviceNotConnect), 1);
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("Ridadu-8R8"));
        QVERIFY(w.portIsOpen()); // the green lamp keeps showing the open port
        // Shape15 stays lit as long as the port is open, even with a silent switcher.
        QVERIFY(w.findChild<LampWidget *>("Shape15")->isLit());
    }

    void disconnectThenConnectChecksAgain()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--link", link()}));
        test::ComPortMapping com1(1, link());
        RecordingDialogs dialogs;
        MainWindow w(comport());
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(w), QStringLiteral("12345678"), 3000);

        test::press(connectButton(w));
        QVERIFY(!w.portIsOpen());
        QCOMPARE(connectButton(w)->text(), texts::Connect);
        QCOMPARE(litLamps(w), QStringLiteral("12345678")); // closing keeps the lamps

        test::press(connectButton(w));
        QVERIFY(w.portIsOpen());
        // Two copies of the query in the log means it was sent again after Connect: once at
        // start-up and once on reconnecting.
        QTRY_VERIFY_WITH_TIMEOUT(sim.log().count("<- 7B 7B 12 01 00 03 7D 7D") == 2, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!w.findChild<QTimer *>("Timer2")->isActive(), 3000);
        QVERIFY(dialogs.messages.empty());
    }

    void vanishingSwitcherThenBackOnTheSamePath()
    {
        test::AutoReconnectOff byHand; // the user's Connect brings it back
        auto sim = std::make_unique<SimProcess>();
        QVERIFY(sim->start({"--link", link()}));
        test::ComPortMapping com1(1, link());
        RecordingDialogs dialogs;
        MainWindow w(comport());
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(w), QStringLiteral("12345678"), 3000);

        sim.reset(); // the adapter is pulled
        QTRY_VERIFY_WITH_TIMEOUT(!w.portIsOpen(), 3000);
        QTest::qWait(2500); // no second message, no watchdog message
        QCOMPARE(dialogs.messages.size(), 1u);
        // The one message reports the lost link.
        QVERIFY(dialogs.messages[0].text.contains("was lost"));
        QCOMPARE(connectButton(w)->text(), texts::Connect);
        // Shape16 is lit after the loss.
        QVERIFY(w.findChild<LampWidget *>("Shape16")->isLit());

        sim = std::make_unique<SimProcess>();
        QVERIFY(sim->start({"--link", link()}));
        test::press(connectButton(w));
        QVERIFY(w.portIsOpen());
        // The new simulator must receive the status query on the same link path.
        QTRY_VERIFY_WITH_TIMEOUT(sim->log().contains("<- 7B 7B 12 01 00 03 7D 7D"), 3000);
        QCOMPARE(dialogs.messages.size(), 1u);
    }

    void secondProgramOnTheSamePortSaysWhy()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--link", link()}));
        test::ComPortMapping com1(1, link());
        RecordingDialogs dialogs;
        MainWindow first(comport());
        QVERIFY(first.portIsOpen());
        // A second window on the same COMPORT fails to open the port. Its one dialog gives
        // OpenPortFail, with the busy hint in the detail.
        MainWindow second(comport());
        QVERIFY(!second.portIsOpen());
        QCOMPARE(dialogs.messages.size(), 1u);
        QCOMPARE(dialogs.messages[0].text, texts::OpenPortFail);
        QVERIFY2(dialogs.messages[0].detail.contains(texts::BusyHint),
                 qPrintable(dialogs.messages[0].detail));
    }
};

QTEST_MAIN(ProgramWithSimulatorTest)
#include "test_program_with_simulator.moc"
