// EDID download and read-back against the switcher simulator over a
// pseudo-terminal: a round trip through input 3's store, a switcher that fails
// reads, one that stops answering mid-download, and one that vanishes.

#include "core/texts.h"
#include "session/edid_transfer.h"
#include "support/com_port_mapping.h"
#include "support/edid_fixture.h"
#include "support/private_settings.h"
#include "support/process_cpu.h"
#include "support/recording_dialogs.h"
#include "support/sim_process.h"
#include "support/user_input.h"
#include "ui/edid/edid_window.h"
#include "ui/main/main_window.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace ridadu;
using test::cpuSeconds;
using test::readBackGrid;
using test::RecordingDialogs;
using test::SimProcess;
using test::testEdid;

namespace {
// How the simulator logs the chunk at offset n * 16 for port (0-based).
QString loggedChunk(const QByteArray &image, int port, int n)
{
    // The frame is the fixed header, the 0-based port, the offset byte and the 16 image bytes at
    // that offset; for n = 15 the offset byte is 240 (0xF0), the largest that still fits.
    QByteArray c =
        QByteArray::fromHex("7B7B1812") + char(port) + char(n * 16) + image.mid(n * 16, 16);
    // The checksum covers every frame byte but itself, the two closing 7D bytes included, so the
    // sum starts at 0x7D + 0x7D = 0xFA before the body is added.
    int sum = 0x7D + 0x7D;
    for (const char b : c)
        sum += std::uint8_t(b);
    // char() keeps only the low 8 bits, so a running sum of, say, 0x1234 becomes the checksum byte
    // 0x34.
    c += char(sum);
    c += QByteArray::fromHex("7D7D");
    // Same layout as the simulator log lines checked elsewhere, such as "<- 7B 7B 14 02 00 00 06
    // 7D 7D": uppercase, space-separated bytes.
    return QStringLiteral("<- ") + QString::fromLatin1(c.toHex(' ').toUpper());
}

} // namespace

// Each test starts a simulator bound to a link inside the temporary directory, points COM1 at it
// and drives the EDID window through recorded dialogs, checking both the window's texts and the
// simulator's log.
class EdidWithSimulatorTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString link() const { return dir.filePath("com"); }
    // Every call writes to the same image.bin, truncating it, so the returned path always holds
    // the latest image; a failed open aborts the whole run.
    QString imageFile(const QByteArray &image)
    {
        const QString path = dir.filePath("image.bin");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        f.write(image);
        return path;
    }

    // The program on the simulator, its start-up check answered; body runs
    // while the EDID window is open on input 3.
    void withWindow(SimProcess &sim, RecordingDialogs &dialogs,
                    const std::function<void(MainWindow &, EdidWindow &)> &body)
    {
        // The mapping lasts only for this call, so the main window must be built and destroyed
        // within it.
        test::ComPortMapping com1(1, link());
        MainWindow w(dir.filePath("COMPORT"));
        QVERIFY(w.portIsOpen());
        auto *watchdog = w.findChild<QTimer *>("Timer2");
        // The watchdog being idle means the start-up check's reply has been handled, so the EDID
        // press below does not overlap it.
        QTRY_VERIFY_WITH_TIMEOUT(!watchdog->isActive(), 3000);
        // Runs when the EDID window opens modally; the second wait lets the enter-EDID-mode frame
        // be acknowledged before body talks to the switcher.
        dialogs.onModal = [&](QDialog *d) {
            auto *edid = qobject_cast<EdidWindow *>(d);
            if (!QTest::qWaitFor([&] { return !watchdog->isActive(); }, 3000))
                qWarning("EDID mode not acknowledged");
            // The radio button with index 2 is the 0-based port 2 that loggedChunk and the log
            // checks use for input 3.
            for (auto *o : edid->findChildren<QRadioButton *>("Option1"))
                if (o->property("index").toInt() == 2)
                    test::press(o);
            body(w, *edid);
            return 0;
        };
        // The press returns only after onModal has run body and returned, and onModal is cleared
        // afterwards so no later modal calls a lambda bound to this call's locals.
        test::press(w.findChild<QPushButton *>("Command9"));
        dialogs.onModal = nullptr;
        // A vanished simulator can no longer log the leave-mode frame, so that frame is awaited
        // only while the simulator still runs.
        QVERIFY(sim.log().contains("<- 7B 7B 14 02 00 00 06 7D 7D"));
        if (sim.isRunning())
            QTRY_VERIFY(sim.log().contains("<- 7B 7B 14 02 01 01 08 7D 7D"));
    }
    void download(RecordingDialogs &dialogs, EdidWindow &w, const QByteArray &image)
    {
        // The answer is queued before either press, so the file dialog that follows gets this
        // image's path.
        dialogs.openAnswers << imageFile(image);
        test::press(w.findChild<QPushButton *>("Command1"));
        test::press(w.findChild<QPushButton *>("DownloadBtn"));
    }

    test::PrivateSettings privateSettings;
    // Two uppercase digits, zero-padded: byte 0x0A gives "0A", matching the status and verify
    // texts.
    static QString hex(char byte)
    {
        return QString::number(std::uint8_t(byte), 16).toUpper().rightJustified(2, u'0');
    }

private slots:
    void init()
    {
        // Clearing both before each test keeps one test's port mapping or settings from reaching
        // the next.
        test::ComPortMapping::clearAll();
        test::PrivateSettings::clear();
    }

    // With Verify on, a finished download is read back aside and compared with
    // what was sent; the grid keeps what was sent.
    void verifyAfterDownload_data()
    {
        QTest::addColumn<QStringList>("simOptions");
        QTest::addColumn<QString>("status");
        // Same seed as the test body, so the expected texts name the bytes actually sent.
        const QByteArray image = testEdid(0x51);
        QTest::newRow("stored as sent") << QStringList() << QStringLiteral("Verified");
        // The corrupt row expects the read-back byte to differ only in bit 0: a sent 0x3C would
        // read back as 0x3D.
        QTest::newRow("byte 0x42 stored wrong")
            << QStringList{"--corrupt-edid-byte", "0x42"}
            << QStringLiteral("Verify failed at offset 0x42: wrote %1, read back %2")
                   .arg(hex(image[0x42]), hex(char(image[0x42] ^ 0x01)));
    }
    void verifyAfterDownload()
    {
        QFETCH(QStringList, simOptions);
        QFETCH(QString, status);
        const QByteArray image = testEdid(0x51);
        SimProcess sim;
        QVERIFY(sim.start(QStringList{"--link", link()} + simOptions));
        RecordingDialogs dialogs;
        withWindow(sim, dialogs, [&](MainWindow &, EdidWindow &w) {
            test::press(w.findChild<QCheckBox *>("Verify"));
            download(dialogs, w, image);
            const QString sent = w.gridText();
            QTRY_COMPARE_WITH_TIMEOUT(w.statusText(), status, 15000);
            QCOMPARE(w.gridText(), sent);
            // The read request for port 2 at offset 0xF0 is the last 16-byte block, so the
            // read-back reached the end of the image.
            QVERIFY(sim.log().contains("<- 7B 7B 15 02 02 F0"));
            // An edit makes "Verified" stale; a failed verify's words stay.
            auto *grid = w.findChild<QPlainTextEdit *>("Text1");
            grid->setFocus();
            // Deleting the last character is the smallest edit that changes the grid.
            QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(grid, Qt::Key_Backspace);
            QCOMPARE(w.statusText(), status == u"Verified" ? QString() : status);
        });
        const bool mismatch = status != u"Verified";
        // Only a failed verify raises a message box, and its text begins with the status line.
        QCOMPARE(dialogs.messages.size(), mismatch ? 1u : 0u);
        if (mismatch)
            QVERIFY(dialogs.messages[0].text.startsWith(status));
        QVERIFY(sim.stop());
    }

    // A stored EDID with a spoiled base-block sum: read it, mend it with Fix
    // checksums, find it equal to the display's own file, download it verified.
    void readFixCompareAndDownloadVerified()
    {
        const QByteArray original = test::sampleEdid("lg-tv-sscr2.bin");
        QByteArray spoiled = original;
        // Byte 127 is the base block's checksum, and adding one to it breaks block 0's sum; char
        // arithmetic wraps 0xFF to 0x00.
        spoiled[127] = char(spoiled[127] + 1);
        const QString stored = test::writeTestFile(dir.filePath("spoiled.bin"), spoiled);
        SimProcess sim;
        // "3:" stores the spoiled file as input 3's EDID in the simulator.
        QVERIFY(sim.start({"--link", link(), "--edid-file", "3:" + stored}));
        RecordingDialogs dialogs;
        withWindow(sim, dialogs, [&](MainWindow &, EdidWindow &w) {
            test::press(w.findChild<QPushButton *>("ReadEDIDBtn"));
            QTRY_COMPARE_WITH_TIMEOUT(w.statusText(), QStringLiteral("CheckSum error! (block 0)"),
                                      10000);
            test::press(w.findChild<QPushButton *>("FixChecksums"));
            // The expected values come from the unspoiled file, so fixing must restore exactly its
            // checksum bytes at 127 and 255.
            QCOMPARE(w.statusText(), QStringLiteral("Checksums fixed: byte 127 = %1, byte 255 = %2")
                                         .arg(hex(original[127]), hex(original[255])));

            dialogs.openAnswers << imageFile(original);
            test::press(w.findChild<QPushButton *>("Compare"));
            // The compare dialog is looked up as a child object by name, so it must exist without
            // a modal run.
            auto *compare = w.findChild<QDialog *>("EdidCompare");
            QVERIFY(compare);
            QCOMPARE(compare->findChild<QLabel *>("CompareVerdict")->text(), texts::CompareSame);

            test::press(w.findChild<QCheckBox *>("Verify"));
            test::press(w.findChild<QPushButton *>("DownloadBtn"));
            QTRY_COMPARE_WITH_TIMEOUT(w.statusText(), QStringLiteral("Verified"), 15000);
            // Chunk 7 covers bytes 112 to 127, so the mended checksum byte reached the switcher.
            QVERIFY(sim.log().contains(loggedChunk(original, 2, 7)));
        });
        // A verified download adds no box, which leaves only the one raised by the first read.
        QCOMPARE(dialogs.messages.size(), 1u); // the checksum error after the read
        QCOMPARE(dialogs.messages[0].text, texts::EdidChecksumError);
        QVERIFY(sim.stop());
    }

    void downloadThenReadBackInput3()
    {
        const QByteArray image = testEdid(0x33);
        SimProcess sim;
        QVERIFY(sim.start({"--link", link()}));
        RecordingDialogs dialogs;
        withWindow(sim, dialogs, [&](MainWindow &, EdidWindow &w) {
            download(dialogs, w, image);
            QTRY_COMPARE_WITH_TIMEOUT(w.statusText(), QStringLiteral("Write OK!"), 10000);
            const QString log = sim.log();
            // All 16 chunks of the 256-byte image must be logged for port 2.
            for (int n = 0; n < 16; ++n)
                QVERIFY2(log.contains(loggedChunk(image, 2, n)),
                         qPrintable(loggedChunk(image, 2, n)));

            // Clearing the grid first means the comparison below can only pass on read-back data.
            w.setGridText(QString());
            test::press(w.findChild<QPushButton *>("ReadEDIDBtn"));
            QTRY_COMPARE_WITH_TIMEOUT(w.statusText(), QStringLiteral("Read EDID OK!"), 10000);
            QCOMPARE(w.gridText(), readBackGrid(image));
            QCOMPARE(w.progress(), 100.0);
        });
        QCOMPARE(dialogs.messages.size(), 0u);
        QVERIFY(sim.stop());
    }

    void switcherFailsReads()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--edid-read-fails", "--link", link()}));
        RecordingDialogs dialogs;
        withWindow(sim, dialogs, [&](MainWindow &, EdidWindow &w) {
            test::press(w.findChild<QPushButton *>("ReadEDIDBtn"));
            QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1u, 5000);
            QCOMPARE(dialogs.messages[0].text, texts::EdidReadFailed);
            QCOMPARE(dialogs.messages[0].title, QStringLiteral("Ridadu-8R8"));
            // The status stays on the in-progress text after the failure, and the window is still
            // parented to the main window, so it stayed open.
            QCOMPARE(w.statusText(), QStringLiteral("EDID Readding... "));
            QCOMPARE(w.parentWidget()->findChild<EdidWindow *>(), &w);
        });
        QVERIFY(sim.stop());
    }

    void switcherGoesSilentMidDownload()
    {
        // Replies 1 and 2 answer the start-up check and the EDID mode; 6 is chunk 4's.
        SimProcess sim;
        // Replies 3 to 5 acknowledge chunks 1 to 3, so chunk 4 waits for an ack that never comes.
        QVERIFY(sim.start({"--drop-ack", "6", "--link", link()}));
        RecordingDialogs dialogs;
        withWindow(sim, dialogs, [&](MainWindow &main, EdidWindow &w) {
            QElapsedTimer clock;
            clock.start();
            download(dialogs, w, testEdid(1));
            QTRY_COMPARE_WITH_TIMEOUT(w.statusText(), QStringLiteral("Time Out!"), 6000);
            // The time-out must not fire sooner than two seconds after the download began.
            QVERIFY(clock.elapsed() >= 2000);
            QCOMPARE(dialogs.messages.size(), 1u);
            QCOMPARE(dialogs.messages[0].text, QStringLiteral("Time Out!"));
            // Four chunks sent, 4 × 16 = 64 bytes; the unacknowledged fourth chunk is still
            // counted in the offset.
            QCOMPARE(main.edidTransfer().byteOffset(), 64);
            QCOMPARE(sim.log().count("<- 7B 7B 18 12"), 4);
        });
        QVERIFY(sim.stop());
    }

    void switcherVanishesMidDownload()
    {
        // 8 bytes of start-up check, 9 of EDID mode, then five 25-byte chunks.
        SimProcess sim;
        // 8 + 9 + 125 = 142 bytes: the simulator closes right after receiving the fifth chunk.
        QVERIFY(sim.start({"--close-after", QString::number(8 + 9 + 5 * 25), "--link", link()}));
        RecordingDialogs dialogs;
        withWindow(sim, dialogs, [&](MainWindow &main, EdidWindow &w) {
            download(dialogs, w, testEdid(1));
            QTRY_VERIFY_WITH_TIMEOUT(!sim.isRunning(), 5000);
            QTRY_VERIFY_WITH_TIMEOUT(!main.portIsOpen(), 3000);
            QCOMPARE(w.statusText(), QStringLiteral("Connection lost."));
            // The connect button reverting to its Connect label shows the window treats the port
            // as closed.
            QCOMPARE(main.findChild<QPushButton *>("Command7")->text(), texts::Connect);

            // Idle with the port gone: no spinning on a dead descriptor, and no
            // time-out box stacked on the lost-connection message.
            const double before = cpuSeconds();
            QTest::qWait(2500);
            // 0.125 s of CPU over the 2.5 s wait is 5%.
            QVERIFY2(cpuSeconds() - before < 0.125, // 5% of a core
                     qPrintable(QString::number(cpuSeconds() - before)));
        });
        // The simulator ended on its own after its byte limit, so its exit code is read instead of
        // calling stop.
        QCOMPARE(sim.exitCode(), 0);
        QCOMPARE(dialogs.messages.size(), 1u);
        QVERIFY(dialogs.messages[0].text.contains("was lost"));
    }

    void switcherVanishesMidRead()
    {
        // 8 bytes of start-up check, 9 of EDID mode, then five 9-byte read requests.
        SimProcess sim;
        // 8 + 9 + 45 = 62 bytes: the link closes right after the fifth read request.
        QVERIFY(sim.start({"--close-after", QString::number(8 + 9 + 5 * 9), "--link", link()}));
        RecordingDialogs dialogs;
        withWindow(sim, dialogs, [&](MainWindow &main, EdidWindow &w) {
            test::press(w.findChild<QPushButton *>("ReadEDIDBtn"));
            QTRY_VERIFY_WITH_TIMEOUT(!main.portIsOpen(), 5000);
            QCOMPARE(w.statusText(), QStringLiteral("Connection lost."));
            const double before = cpuSeconds();
            QTest::qWait(2500);
            QVERIFY2(cpuSeconds() - before < 0.125, // 5% of a core
                     qPrintable(QString::number(cpuSeconds() - before)));
        });
        // One lost-connection message and no time-out box, as in the download case.
        QCOMPARE(dialogs.messages.size(), 1u);
        QVERIFY(dialogs.messages[0].text.contains("was lost"));
    }
};

QTEST_MAIN(EdidWithSimulatorTest)
#include "test_edid_with_simulator.moc"
