// Download and read-back through the whole program: the main window on a real
// pseudo-terminal whose far end the test answers as the switcher would, the
// reply decoder, and the EDID window opened with "EDID Set".

#include "core/texts.h"
#include "session/edid_transfer.h"
#include "session/switcher_session.h"
#include "support/auto_reconnect_off.h"
#include "support/edid_fixture.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"
#include "support/user_input.h"
#include "support/window_rig.h"
#include "ui/common/lamp_widget.h"
#include "ui/edid/edid_window.h"
#include "ui/main/lamp_grid.h"
#include "ui/main/main_window.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace ridadu;
using test::PtyPair;
using test::readBackGrid;
using test::RecordedMessage;
using test::RecordingDialogs;
using test::testEdid;

namespace {
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// The switcher's frames, summed here rather than by the program's builder.
QByteArray frame(std::uint8_t code, const QByteArray &payload)
{
    // Layout: two 7B bytes, the code, the payload length, the payload, one sum byte and two 7D
    // bytes. For a 16-byte read reply the payload is port, offset and data, so the length byte is
    // 18.
    QByteArray f = hex("7B7B") + char(code) + char(payload.size()) + payload;
    // The sum starts with the two closing 7D bytes and then adds every byte already in f, the
    // opening 7B pair included. char(sum) keeps only the low byte, which is also how fullDownload
    // checks the program's own chunks.
    int sum = 0x7D + 0x7D;
    for (const char c : f)
        sum += std::uint8_t(c);
    return f + char(sum) + hex("7D7D");
}

// Builds the switcher's answer to one read request: code 0x15, then port, offset and the 16 data
// bytes. For example, readReply(2, 0x30, d) puts 02 and 30 before d.
QByteArray readReply(int port, int offset, const QByteArray &data)
{
    return frame(0x15, QByteArray(1, char(port)) + char(offset) + data);
}

// Fixed frames written verbatim to the pty. StatusReply answers the main window's start-up check,
// ModeAck the mode frame sent on opening the EDID window, and WriteAck each downloaded chunk.
// ReadFails ends a read with the HDMI-connection message.
const QByteArray StatusReply = hex("7B7B11080001020304050607257D7D");
const QByteArray ModeAck = hex("7B7B1400047D7D");
const QByteArray WriteAck = hex("7B7B1800087D7D");
const QByteArray ReadFails = hex("7B7B1600067D7D");

// The main window on a pty, its start-up check answered.
struct Rig : test::WindowRig {
    // Every test starts from a main window whose start-up check is answered, so the next bytes on
    // the pty belong to the test.
    Rig() { answerStartUp(StatusReply); }
    // Presses "EDID Set", answers the mode frame and runs body while the window is up.
    void inWindow(const std::function<void(EdidWindow &)> &body)
    {
        // The EDID window runs modally, so the test body has to run inside the dialog hook. The
        // hook reads the 9-byte mode frame before answering it, and settle lets the window handle
        // ModeAck before body looks at it.
        dialogs.onModal = [&](QDialog *d) {
            pty.read(9);
            pty.write(ModeAck);
            settle();
            body(*qobject_cast<EdidWindow *>(d));
            return 0;
        };
        test::press(window().findChild<QPushButton *>("Command9"));
        // The hook captures body and the test's locals by reference, and they go out of scope
        // after this call. Clearing it keeps a later modal dialog from running a stale body.
        dialogs.onModal = nullptr;
        pty.read(9); // the leave frame
    }
    // Gives tests the transfer state the window drives, so offsets and counters can be checked
    // directly.
    EdidTransfer &transfer() { return window().edidTransfer(); }
};

QPushButton *button(EdidWindow &w, const char *name)
{
    return w.findChild<QPushButton *>(name);
}

// Presses the radio button whose index property matches. Indexes start at 0, so index 2 is the
// option labelled 3.
void choosePort(EdidWindow &w, int index)
{
    for (auto *o : w.findChildren<QRadioButton *>("Option1"))
        if (o->property("index").toInt() == index)
            test::press(o);
}

// Timer1 is the EDID window's per-chunk time-out timer.
QTimer *timer1(EdidWindow &w)
{
    return w.findChild<QTimer *>("Timer1");
}

// Acts as the switcher for a download: takes each chunk and acknowledges it.
QList<QByteArray> answerDownload(PtyPair &pty, int chunks)
{
    // Each chunk is read before it is acknowledged, keeping step with the program, which sends the
    // next chunk after an acknowledge. The list keeps the chunks in order for the byte-level
    // checks.
    QList<QByteArray> sent;
    for (int n = 0; n < chunks; ++n) {
        sent << pty.read(25);
        pty.write(WriteAck);
    }
    return sent;
}
} // namespace

class EdidTransferTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString writeFile(const QByteArray &bytes)
    {
        // Every call reuses image.bin and truncates it, so each load replaces the previous file.
        // qFatal ends the whole run if the temporary directory cannot be written.
        const QString path = dir.filePath("image.bin");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        f.write(bytes);
        return path;
    }
    void load(Rig &rig, EdidWindow &w, const QByteArray &file)
    {
        // The path must be queued as the Open dialog's answer before Command1 (Open EDID) is
        // pressed, because the dialog asks during the press.
        rig.dialogs.openAnswers << writeFile(file);
        test::press(button(w, "Command1"));
    }

private slots:
    void fullDownload_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("firstChunk");
        // Each row gives the port index, the file to load and the exact first 25-byte chunk. The
        // port 3 chunk differs from port 1 only in its port byte and in a sum byte two higher.
        const QByteArray valid = testEdid(5);
        QTest::newRow("port 1") << 0 << valid
                                << hex("7B7B181200"
                                       "00"
                                       "00FFFFFFFFFFFF004A8B010005000000"
                                       "EF7D7D");
        QTest::newRow("port 3") << 2 << valid
                                << hex("7B7B181202"
                                       "00"
                                       "00FFFFFFFFFFFF004A8B010005000000"
                                       "F17D7D");
        // A 128-byte file gives the same first chunk as a full one, since that chunk carries only
        // bytes 0 to 15.
        QTest::newRow("128-byte file") << 2 << valid.left(128)
                                       << hex("7B7B181202"
                                              "00"
                                              "00FFFFFFFFFFFF004A8B010005000000"
                                              "F17D7D");
    }
    void fullDownload()
    {
        QFETCH(int, port);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, firstChunk);
        // The expected image pads a short file with zeros to 256 bytes. A 128-byte file gets 128
        // zero bytes, so chunks 8 to 15 must carry zeros.
        const QByteArray image = file + QByteArray(256 - file.size(), '\0');
        Rig rig;
        rig.inWindow([&](EdidWindow &w) {
            load(rig, w, file);
            choosePort(w, port);
            test::press(button(w, "DownloadBtn"));
            // Status and timer are already set while the first chunk waits for its acknowledge.
            QCOMPARE(w.statusText(), QStringLiteral("EDID Download... "));
            QVERIFY(timer1(w)->isActive());
            // 16 chunks of 16 bytes cover the whole 256-byte image.
            const QList<QByteArray> chunks = answerDownload(rig.pty, 16);
            QCOMPARE(chunks[0].toHex(' '), firstChunk.toHex(' '));
            for (int n = 0; n < 16; ++n) {
                const QByteArray &c = chunks[n];
                QCOMPARE(c.size(), 25);
                // Each chunk opens with the frame start, code and length, then the port and an
                // offset of n*16, so the last chunk carries offset 240 (F0).
                QCOMPARE(c.left(6), hex("7B7B1812") + char(port) + char(n * 16));
                QCOMPARE(c.mid(6, 16).toHex(' '), image.mid(n * 16, 16).toHex(' '));
                // Byte 22 is the sum. Adding every other byte of the chunk, both 7B and 7D pairs
                // included, and keeping the low byte must give it, as in frame above.
                int sum = 0;
                for (int i = 0; i < 25; ++i)
                    sum += i == 22 ? 0 : std::uint8_t(c[i]);
                QCOMPARE(std::uint8_t(c[22]), std::uint8_t(sum));
                QCOMPARE(c.right(2), hex("7D7D"));
            }
            // QTRY_ keeps the event loop running until the sixteenth acknowledge is handled.
            QTRY_COMPARE(w.statusText(), QStringLiteral("Write OK!"));
            // 255 of 256 values are counted: 255 / 256 * 100 = 99.609375, so a finished download
            // never shows 100 here.
            QCOMPARE(w.progress(), 99.609375); // slave stops at 255
            QVERIFY(!timer1(w)->isActive());
            // After the last chunk the offset is back at 0, so a new transfer starts from the
            // beginning.
            QCOMPARE(rig.transfer().byteOffset(), 0);
            QCOMPARE(rig.pty.read(1, 200), QByteArray()); // nothing read back afterwards

            // A repeated acknowledge after the last chunk asks for nothing more.
            rig.pty.write(WriteAck);
            // settle gives the program time to react to the extra acknowledge before the pty is
            // checked.
            rig.settle();
            QCOMPARE(rig.pty.read(1, 200), QByteArray());
            QCOMPARE(w.statusText(), QStringLiteral("Write OK!"));
        });
        // A complete download raises no message box.
        QVERIFY(rig.dialogs.messages.empty());
    }

    void fullRead_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QByteArray>("firstRequest");
        QTest::addColumn<QByteArray>("lastRequest");
        // Each read request is 9 bytes: frame start, code, length, port, offset, sum and frame
        // end. For port 3 the port byte and the sum are each two higher than for port 1.
        QTest::newRow("port 1") << 0 << hex("7B7B15020000077D7D") << hex("7B7B150200F0F77D7D");
        QTest::newRow("port 3") << 2 << hex("7B7B15020200097D7D") << hex("7B7B150202F0F97D7D");
    }
    void fullRead()
    {
        QFETCH(int, port);
        QFETCH(QByteArray, firstRequest);
        QFETCH(QByteArray, lastRequest);
        const QByteArray image = testEdid(3);
        Rig rig;
        rig.inWindow([&](EdidWindow &w) {
            // Old text is planted to show that Read EDID empties the grid before any data arrives.
            w.setGridText(QStringLiteral("old text"));
            choosePort(w, port);
            test::press(button(w, "ReadEDIDBtn"));
            QCOMPARE(w.gridText(), QString());
            QCOMPARE(w.statusText(), QStringLiteral("EDID Readding... "));
            QCOMPARE(rig.transfer().readRunning(), true);
            QList<QByteArray> requests;
            // Each reply is written only after its request arrives, and it carries the matching
            // 16-byte slice of the image.
            for (int n = 0; n < 16; ++n) {
                requests << rig.pty.read(9);
                rig.pty.write(readReply(port, n * 16, image.mid(n * 16, 16)));
            }
            QCOMPARE(requests.first().toHex(' '), firstRequest.toHex(' '));
            QCOMPARE(requests.last().toHex(' '), lastRequest.toHex(' '));
            for (int n = 0; n < 16; ++n)
                QCOMPARE(requests[n].mid(4, 2), QByteArray(1, char(port)) + char(n * 16));
            QTRY_COMPARE(w.statusText(), QStringLiteral("Read EDID OK!"));
            QCOMPARE(w.gridText(), readBackGrid(image));
            // Unlike the download, a completed read shows a full 100.
            QCOMPARE(w.progress(), 100.0);
            // All transfer counters return to their idle values, so a second read starts again
            // from offset 0.
            QCOMPARE(rig.transfer().readRunning(), false);
            QCOMPARE(rig.transfer().byteOffset(), 0);
            QCOMPARE(rig.transfer().valuesReceived(), 0);
            QCOMPARE(rig.pty.read(1, 200), QByteArray());
        });
        QVERIFY(rig.dialogs.messages.empty());
    }

    void readOfABadImageReportsAfterReadOk_data()
    {
        QTest::addColumn<int>("badByte");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");
        // Byte 3 lies in the eight-byte header, so the format check fails. Byte 200 lies in block
        // 1 (bytes 128 to 255), so only that block's sum fails.
        QTest::newRow("header") << 3 << "EDID format error!"
                                << "EDID error!";
        QTest::newRow("sum") << 200 << "EDID CheckSum error!"
                             << "CheckSum error! (block 1)";
    }
    void readOfABadImageReportsAfterReadOk()
    {
        QFETCH(int, badByte);
        QFETCH(QString, message);
        QFETCH(QString, status);
        QByteArray image = testEdid(4);
        // XOR with 0x10 always changes the byte. The header then no longer matches, or the block
        // sum is off by 16.
        image[badByte] = char(image[badByte] ^ 0x10);
        Rig rig;
        rig.inWindow([&](EdidWindow &w) {
            QString statusWhileBoxUp;
            // Records the status at the moment the box appears, to prove the box comes after "Read
            // OK!" and before the error status replaces it.
            rig.dialogs.onMessage = [&](const RecordedMessage &) {
                statusWhileBoxUp = w.statusText();
            };
            test::press(button(w, "ReadEDIDBtn"));
            for (int n = 0; n < 16; ++n) {
                rig.pty.read(9);
                rig.pty.write(readReply(0, n * 16, image.mid(n * 16, 16)));
            }
            QTRY_COMPARE(w.statusText(), status);
            QCOMPARE(statusWhileBoxUp, QStringLiteral("Read OK!"));
            QCOMPARE(w.gridText(), readBackGrid(image)); // kept as read
        });
        // Exactly one message is raised, although the read itself completed.
        QCOMPARE(rig.dialogs.messages.size(), 1u);
        QCOMPARE(rig.dialogs.messages[0].text, message);
        QCOMPARE(rig.dialogs.messages[0].title, QStringLiteral("Ridadu-8R8"));
    }

    void timeOutThenLateAcknowledgeContinues()
    {
        Rig rig;
        rig.inWindow([&](EdidWindow &w) {
            load(rig, w, testEdid(6));
            test::press(button(w, "DownloadBtn"));
            rig.pty.read(25);
            // The grid cursor is kept to show that the time-out does not move it.
            const int cursor = rig.transfer().gridCursor();
            w.timeOutElapsed(); // 2000 ms without an acknowledge
            QCOMPARE(rig.dialogs.messages.size(), 1u);
            QCOMPARE(rig.dialogs.messages[0].text, QStringLiteral("Time Out!"));
            QCOMPARE(w.statusText(), QStringLiteral("Time Out!"));
            QVERIFY(!timer1(w)->isActive());
            // The offset has already moved past the first chunk to 16. A late acknowledge
            // therefore continues with the second chunk instead of resending the first.
            QCOMPARE(rig.transfer().byteOffset(), 16);
            QCOMPARE(rig.transfer().gridCursor(), cursor);

            rig.pty.write(WriteAck);
            // Bytes 4 and 5 are port 00 and offset 10, which is the second chunk, and its time-out
            // runs again.
            QCOMPARE(rig.pty.read(25).mid(4, 2), hex("0010"));
            QVERIFY(timer1(w)->isActive());
        });
    }

    void acknowledgeWhileTimeOutBoxIsUpKeepsTheNewTimer()
    {
        Rig rig;
        rig.inWindow([&](EdidWindow &w) {
            load(rig, w, testEdid(6));
            test::press(button(w, "DownloadBtn"));
            rig.pty.read(25);
            QByteArray nextChunk;
            // The acknowledge arrives while the Time Out box is up, so the next chunk goes out and
            // Timer1 restarts during the box.
            rig.dialogs.onMessage = [&](const RecordedMessage &) {
                rig.pty.write(WriteAck);
                nextChunk = rig.pty.read(25);
            };
            // The time-out handler shows its box, and the hook above runs inside it. Closing the
            // box afterwards must leave the new chunk's timer running.
            w.timeOutElapsed();
            QCOMPARE(nextChunk.mid(4, 2), hex("0010"));
            QVERIFY(timer1(w)->isActive()); // the second chunk keeps its time-out
        });
    }

    void edidMessagesWaitForTheBoxThatIsUp()
    {
        Rig rig;
        rig.inWindow([&](EdidWindow &w) {
            load(rig, w, testEdid(6));
            test::press(button(w, "DownloadBtn"));
            rig.pty.read(25);
            std::size_t shownWhileFirstWasUp = 0;
            // Only the watchdog's DeviceNotConnect box triggers the time-out, so the Time Out
            // message is raised while that first box is still up.
            rig.dialogs.onMessage = [&](const RecordedMessage &m) {
                if (m.text != texts::DeviceNotConnect)
                    return;
                w.timeOutElapsed(); // the download times out meanwhile
                // The count is taken while the first box is still up; a value of 1 means the Time
                // Out box was held back.
                shownWhileFirstWasUp = rig.dialogs.messages.size();
            };
            rig.window().findChild<QTimer *>("Timer2")->setInterval(0); // the watchdog runs out now
            // With a zero interval, the watchdog fires as soon as the event loop runs.
            rig.window().session().startWatchdog();
            QTRY_VERIFY(!rig.dialogs.messages.empty());
            QCOMPARE(shownWhileFirstWasUp, 1u);
            // The held-back Time Out appears once the first box closes, as the second message.
            QCOMPARE(rig.dialogs.messages.size(), 2u);
            QCOMPARE(rig.dialogs.messages[1].text, QStringLiteral("Time Out!"));
        });
    }

    void readFailureWhileBoxIsUpHoldsLaterReplies()
    {
        const QByteArray image = testEdid(2);
        Rig rig;
        rig.inWindow([&](EdidWindow &w) {
            test::press(button(w, "ReadEDIDBtn"));
            // Three of the sixteen lines are read. The fourth request is then answered with
            // ReadFails instead of data.
            for (int n = 0; n < 3; ++n) {
                rig.pty.read(9);
                rig.pty.write(readReply(0, n * 16, image.mid(n * 16, 16)));
            }
            rig.pty.read(9);
            // The lamp at row 3, index 4 is the one the route frame below lights; it starts unlit.
            LampWidget *out3in5 = rig.window().lamps().row(3)[4];
            QVERIFY(!out3in5->isLit());
            bool litWhileBoxUp = true;
            rig.dialogs.onMessage = [&](const RecordedMessage &) {
                rig.pty.write(hex("7B7B01020404FB7D7D")); // route: input 5 to output 3
                // The wait gives the program time to handle the route frame, to show it is really
                // held while the box is up.
                QTest::qWait(300);
                litWhileBoxUp = out3in5->isLit();
            };
            rig.pty.write(ReadFails);
            QTRY_COMPARE(rig.dialogs.messages.size(), 1u);
            QVERIFY(!litWhileBoxUp);
            QTRY_VERIFY(out3in5->isLit()); // dispatched once the box was closed

            QCOMPARE(rig.dialogs.messages[0].text,
                     QStringLiteral("Please make sure that the HDMI input and output connected!"));
            QCOMPARE(rig.dialogs.messages[0].title, QStringLiteral("Ridadu-8R8"));
            // The failed read resets counters and progress. The status keeps its in-progress text
            // and the grid keeps the three lines already read.
            QCOMPARE(rig.transfer().readRunning(), false);
            QCOMPARE(rig.transfer().byteOffset(), 0);
            QCOMPARE(rig.transfer().valuesReceived(), 0);
            QCOMPARE(w.progress(), 0.0);
            QCOMPARE(w.statusText(), QStringLiteral("EDID Readding... "));
            QCOMPARE(w.gridText(), readBackGrid(image, 3));
        });
    }

    void readDataWithoutAReadIsAppendedAndAnswered()
    {
        const QByteArray image = testEdid(2);
        Rig rig;
        rig.inWindow([&](EdidWindow &w) {
            // A read reply arrives with no read started. The program still appends it and asks for
            // the next 16 values at offset 10 on port 00.
            rig.pty.write(readReply(0, 0, image.left(16)));
            QCOMPARE(rig.pty.read(9).toHex(' '), hex("7B7B15020010177D7D").toHex(' '));
            QCOMPARE(w.gridText(), readBackGrid(image, 1));
        });
    }

    void portChosenMidTransferGoesIntoTheRest()
    {
        Rig rig;
        rig.inWindow([&](EdidWindow &w) {
            load(rig, w, testEdid(1));
            test::press(button(w, "DownloadBtn"));
            // The first two chunks go to port index 0, at offsets 00 and 10.
            const QList<QByteArray> first = answerDownload(rig.pty, 2);
            QCOMPARE(first[1].mid(4, 2), hex("0010"));
            // A new port chosen mid-download changes the port of the next chunk while the offset
            // keeps counting, so the third chunk goes to port 02 at offset 20.
            choosePort(w, 2);
            QCOMPARE(rig.pty.read(25).mid(4, 2), hex("0220"));
        });
    }

    void downloadRefusedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("message");
        const QString full = readBackGrid(testEdid(1));
        // Read-back grid lines are 64 characters long, so 15 * 64 keeps exactly 15 lines and drops
        // the line for row F0.
        QTest::newRow("15 lines")
            << full.left(15 * 64)
            << "The grid ends before all 256 values: the value for row F0, column 00 is missing. "
               "Fill all 16 lines of 16 values. Nothing was sent.";
        // Spaces and a line break alone count as an empty grid.
        QTest::newRow("empty") << QStringLiteral("  \r\n")
                               << "The grid is empty: open or read an EDID. Nothing was sent.";
        QTest::newRow("bad unit") << QString(full).replace(3 * 64 + 4 * 5, 2, QStringLiteral("Q7"))
                                  << "Line 4, column 21 of the grid: \"Q7\" is not a two-digit hex "
                                     "value (it would be the value for row 30, column 05). "
                                     "Nothing was sent.";
        QTest::newRow("deleted character")
            << QString(full).remove(64 + 1, 1)
            << "Line 2, column 1 of the grid: \"0 \" is not a two-digit hex value (it would be the "
               "value for row 10, column 00). Nothing was sent.";
    }
    void downloadRefusedBeforeAnythingIsSent()
    {
        QFETCH(QString, grid);
        QFETCH(QString, message);
        Rig rig;
        rig.inWindow([&](EdidWindow &w) {
            w.setGridText(grid);
            // The status is set beforehand to prove that a refused download leaves it unchanged.
            w.setStatus(QStringLiteral("Read EDID OK!"));
            test::press(button(w, "DownloadBtn"));
            QCOMPARE(rig.dialogs.messages.size(), 1u);
            QCOMPARE(rig.dialogs.messages[0].text, message);
            // Nothing reaches the pty: the whole grid is checked before the first chunk goes out.
            QCOMPARE(rig.pty.read(1, 300), QByteArray());
            QCOMPARE(w.statusText(), QStringLiteral("Read EDID OK!"));
            QVERIFY(!timer1(w)->isActive());
            QCOMPARE(rig.transfer().byteOffset(), 0);
        });
    }

    void gridSpoiledMidDownloadStopsIt()
    {
        Rig rig;
        rig.inWindow([&](EdidWindow &w) {
            load(rig, w, testEdid(1));
            test::press(button(w, "DownloadBtn"));
            rig.pty.read(25);
            w.setGridText(QString(w.gridText()).replace(66 + 4, 2, QStringLiteral("zz")));
            // The acknowledge makes the program build the second chunk from the spoiled grid.
            rig.pty.write(WriteAck);
            QTRY_COMPARE(rig.dialogs.messages.size(), 1u);
            // One chunk is stored already: the message says so, not "Nothing was sent".
            QCOMPARE(rig.dialogs.messages[0].text,
                     QStringLiteral("Line 2, column 5 of the grid: \"zz\" is not a two-digit hex "
                                    "value (it would be the value for row 10, column 01). The "
                                    "download stopped after 16 of 256 values: the switcher now "
                                    "holds a partial EDID for input 1. Correct the grid and "
                                    "download again; a full download is needed."));
            QCOMPARE(rig.pty.read(1, 300), QByteArray());
            QVERIFY(!timer1(w)->isActive());
            QCOMPARE(w.statusText(), QStringLiteral("Download stopped: partial EDID"));
            // Progress drops to 0 and the status names the partial EDID instead of success.
            QCOMPARE(w.progress(), 0.0);

            // A late acknowledge does not take the download up again.
            rig.pty.write(WriteAck);
            // settle lets the program handle the late acknowledge before the pty and messages are
            // checked.
            rig.settle();
            QCOMPARE(rig.pty.read(1, 300), QByteArray());
            QCOMPARE(rig.dialogs.messages.size(), 1u);
        });
    }

    void portGoneWhileWindowIsOpen()
    {
        test::AutoReconnectOff byHand; // the pty's path lives on while the rig holds its end
        Rig rig;
        rig.inWindow([&](EdidWindow &w) {
            load(rig, w, testEdid(1));
            rig.pty.closeMaster(); // the adapter is pulled
            QTRY_VERIFY(!rig.window().portIsOpen());
            // Messages from losing the port are dropped, so the counts below cover only the two
            // button presses.
            rig.dialogs.messages.clear();

            test::press(button(w, "DownloadBtn"));
            // Each press on the closed port gives exactly one ERROR box.
            QCOMPARE(rig.dialogs.messages.size(), 1u);
            QCOMPARE(rig.dialogs.messages[0].text, QStringLiteral("open serial port fail\uFF01 "));
            QCOMPARE(rig.dialogs.messages[0].title, QStringLiteral("ERROR"));
            QCOMPARE(w.statusText(), QStringLiteral("EDID Download... "));
            QVERIFY(timer1(w)->isActive()); // "Time Out!" follows

            test::press(button(w, "ReadEDIDBtn"));
            QCOMPARE(rig.dialogs.messages.size(), 2u);
            QCOMPARE(rig.dialogs.messages[1].text, QStringLiteral("open serial port fail\uFF01 "));
            // Read EDID still clears the grid and sets its status, though nothing can be sent.
            QCOMPARE(w.gridText(), QString());
            QCOMPARE(w.statusText(), QStringLiteral("EDID Readding... "));
        });
    }
};

QTEST_MAIN(EdidTransferTest)
#include "test_edid_transfer.moc"
