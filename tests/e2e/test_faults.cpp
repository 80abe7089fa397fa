// Faults on the line: a switcher that answers junk or text between frames, one
// that drops an acknowledge, a megabyte of noise, and a device that vanishes.
// The program stays up, says what happened once, and keeps working.

#include "core/texts.h"
#include "session/switcher_session.h"
#include "support/com_port_mapping.h"
#include "support/main_window_probe.h"
#include "support/process_cpu.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"
#include "support/sim_process.h"
#include "support/user_input.h"
#include "support/window_rig.h"
#include "ui/common/lamp_widget.h"
#include "ui/main/lamp_grid.h"
#include "ui/main/main_window.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace ridadu;
using test::choose;
using test::cpuSeconds;
using test::gridButton;
using test::litLamps;
using test::PtyPair;
using test::RecordingDialogs;
using test::SimProcess;

// Each slot starts its own simulator or pseudo-terminal rig and window, while the temporary
// directory stays the same for every slot of one run.
class FaultsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString link() const { return dir.filePath("com"); }
    // Kept optional so that init can call emplace before every slot, which destroys the previous
    // COM1 mapping and then builds a new one on the same link.
    std::optional<test::ComPortMapping> com1_;

private slots:
    void init() { com1_.emplace(1, link()); }

    // Each row names a mode that is passed as the simulator's --noise argument.
    void noiseBetweenFramesIsIgnored_data()
    {
        QTest::addColumn<QString>("noise");
        QTest::newRow("junk") << "junk";
        QTest::newRow("text lines") << "text";
    }
    void noiseBetweenFramesIsIgnored()
    {
        QFETCH(QString, noise);
        SimProcess sim;
        QVERIFY(sim.start({"--noise", noise, "--link", link()}));
        RecordingDialogs dialogs;
        MainWindow w(dir.filePath("COMPORT"));
        // The simulator reports "12345678" at start-up. Waiting for it makes sure the connection
        // check is over before the click.
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(w), QStringLiteral("12345678"), 3000);
        test::press(gridButton(w, 35));
        // Grid button 35 changes only the third lamp, from 3 to 5. That happens only once the
        // switcher's reply is in.
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(w), QStringLiteral("12545678"), 3000);
        // The receive panel must hold only the two valid frames, the start-up status and the
        // reply, and none of the noise bytes that came between them.
        const QString received = w.findChild<QPlainTextEdit *>("Text1")->toPlainText();
        QCOMPARE(received, QStringLiteral("7B 7B 11 08 00 01 02 03 04 05 06 07 25 7D 7D "
                                          "7B 7B 01 02 04 04 FB 7D 7D "));
        QVERIFY(dialogs.messages.empty());
    }

    void droppedAcknowledgeWarnsOnceThenWorks()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--drop-ack", "1", "--link", link()}));
        RecordingDialogs dialogs;
        MainWindow w(dir.filePath("COMPORT"));
        // Up to 4 s for the connection check to give up on the dropped acknowledge and show its
        // one warning.
        QTRY_COMPARE_WITH_TIMEOUT(int(dialogs.messages.size()), 1, 4000);
        QCOMPARE(dialogs.messages[0].text, texts::DeviceNotConnect);
        // No status ever arrived, so no lamp is lit.
        QCOMPARE(litLamps(w), QStringLiteral("00000000"));
        test::press(gridButton(w, 88));
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(w), QStringLiteral("00000008"), 3000);
        // The later press works and the count stays at one, so the warning is not repeated.
        QCOMPARE(dialogs.messages.size(), 1u);
    }

    void silentSwitcherLeavesTheLamps()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--silent", "--link", link()}));
        RecordingDialogs dialogs;
        MainWindow w(dir.filePath("COMPORT"));
        test::press(gridButton(w, 11));
        // The simulator logging the frame proves the press went out. The 300 ms then gives any
        // reply time to land, and the lamps must stay dark because none comes.
        QVERIFY(sim.waitForLog("7B 7B 01 02 00 01 F4 7D 7D"));
        QTest::qWait(300);
        QCOMPARE(litLamps(w), QStringLiteral("00000000"));
    }

    void megabyteOfNoiseThenAValidStatus()
    {
        test::WindowRig rig;
        auto [pty, dialogs, w] = rig.parts();
        // One mebibyte filled from a fixed seed, so every run writes the same bytes.
        QByteArray noise(1 << 20, '\0');
        QRandomGenerator rng(20261212);
        for (auto &b : noise)
            b = char(rng.bounded(256));
        pty.write(noise); // processes events while the kernel buffer is full
        // Every noise byte taken and the line quiet: else the status would be
        // taken as the noise frame's tail, as the switcher's would be.
        QTRY_VERIFY_WITH_TIMEOUT(!w.session().receiveTickRunning(), 10000);
        // A valid status frame written straight after the noise. The lamps reading "87654321"
        // shows it was parsed on its own.
        pty.write(QByteArray::fromHex("7B7B11080706050403020100257D7D"));
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(w), QStringLiteral("87654321"), 10000);
        // The noise must not have closed the port.
        QVERIFY(w.portIsOpen());
    }

    void vanishingWhileIdleCostsNothingAfterwards()
    {
        auto sim = std::make_unique<SimProcess>();
        QVERIFY(sim->start({"--link", link()}));
        RecordingDialogs dialogs;
        MainWindow w(dir.filePath("COMPORT"));
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(w), QStringLiteral("12345678"), 3000);
        // Destroying the simulator closes the far end of the link, as if the device were pulled
        // out.
        sim.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!w.portIsOpen(), 3000);
        // CPU time is measured over 2 s of idling after the port has closed. More than 0.1 s fails
        // the test.
        const double before = cpuSeconds();
        QTest::qWait(2000);
        const double used = cpuSeconds() - before;
        QVERIFY2(used < 0.1, qPrintable(QStringLiteral("%1 s of CPU in 2 s").arg(used)));
        // Only the one message about the loss, with nothing added while idle.
        QCOMPARE(dialogs.messages.size(), 1u);
    }
};

QTEST_MAIN(FaultsTest)
#include "test_faults.moc"
