// The main window against a real pseudo-terminal that the test answers itself:
// start-up and the port choice file, Connect/Disconnect, lamps, the hex terminal,
// and a device that vanishes.

#include "core/texts.h"
#include "support/auto_reconnect_off.h"
#include "support/com_port_mapping.h"
#include "support/main_window_probe.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"
#include "support/user_input.h"
#include "ui/common/lamp_widget.h"
#include "ui/main/hex_terminal.h"
#include "ui/main/lamp_grid.h"
#include "ui/main/main_window.h"
#include "ui/main/received_text_box.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using namespace ridadu;
using test::choose;
using test::gridButton;
using test::litLamps;
using test::PtyPair;
using test::RecordingDialogs;

namespace {
// Builds a real MainWindow per test against a temporary "COMPORT" choice file and pseudo-terminals
// mapped to COM numbers with ComPortMapping, while RecordingDialogs catches each message box. At
// construction the window reads the file (combo index n means COM n+1), rewrites it as "n\r\n",
// opens that port and sends ConnectBytes without echoing them. The tests go on to cover
// Connect/Disconnect on Command7 and the lamps lit by replies written into the pty. They also
// cover the Timer2 watchdog, the hex send box's key filter and token checks, a planted choice file
// that must not be written, and a device whose pty vanishes.
const QByteArray ConnectBytes = QByteArray::fromHex("7B7B120100037D7D");

// The "<missing>" marker makes an absent file differ from any content, even an empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed QVERIFY here records the failure but only returns from this helper.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // The temporary dir lives for the whole test object and is shared by every test, which is why
    // init clears the path.
    QString comport() const { return dir.filePath("COMPORT"); }

    QComboBox *combo(MainWindow &w) { return w.findChild<QComboBox *>("Combo1"); }
    QPushButton *button(MainWindow &w, const char *name)
    {
        return w.findChild<QPushButton *>(name);
    }
    // Shape15 is the green lamp and Shape16 the red one; a connected state lights only green.
    bool greenLit(MainWindow &w) { return w.findChild<LampWidget *>("Shape15")->isLit(); }
    bool redLit(MainWindow &w) { return w.findChild<LampWidget *>("Shape16")->isLit(); }
    QPlainTextEdit *sendBox(MainWindow &w) { return w.findChild<QPlainTextEdit *>("Text2"); }
    QPlainTextEdit *receiveBox(MainWindow &w) { return w.findChild<QPlainTextEdit *>("Text1"); }

private slots:
    void init()
    {
        QFile::remove(comport());
        // Both removes are needed because one test leaves a folder at the file's path.
        QDir(comport()).removeRecursively();
        test::ComPortMapping::clearAll();
    }

    void startUpRestoresThePortChoice_data()
    {
        QTest::addColumn<QByteArray>("stored"); // "-" for no file
        QTest::addColumn<int>("comboIndex");
        QTest::addColumn<int>("portNumber");
        QTest::addColumn<QByteArray>("storedAfter");
        // Rows run from a missing, empty or garbage file, each read as 0 and rewritten as "0\r\n",
        // to "  9  \n" trimmed to 9. "12" has no combo entry (index -1), yet COM13 is still opened
        // and the file is left as written.
        QTest::newRow("no file: COM1, file created")
            << QByteArray("-") << 0 << 1 << QByteArray("0\r\n");
        QTest::newRow("3: COM4") << QByteArray("3\r\n") << 3 << 4 << QByteArray("3\r\n");
        QTest::newRow("spaces around") << QByteArray("  9  \n") << 9 << 10 << QByteArray("9\r\n");
        QTest::newRow("empty file counts as 0") << QByteArray("") << 0 << 1 << QByteArray("0\r\n");
        QTest::newRow("garbage counts as 0")
            << QByteArray("\x01zz\xff") << 0 << 1 << QByteArray("0\r\n");
        QTest::newRow("out of range still tried")
            << QByteArray("12") << -1 << 13 << QByteArray("12");
    }
    void startUpRestoresThePortChoice()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, comboIndex);
        QFETCH(int, portNumber);
        QFETCH(QByteArray, storedAfter);
        if (stored != "-")
            writeFile(comport(), stored);
        PtyPair pty;
        // Maps the expected port number to the pty, so start-up opens it: e.g. index 3 gives COM4.
        test::ComPortMapping mapped(portNumber, pty.slavePath());
        RecordingDialogs dialogs;

        MainWindow w(comport());
        QCOMPARE(combo(w)->currentIndex(), comboIndex);
        QCOMPARE(w.portNumber(), portNumber);
        QCOMPARE(readAll(comport()), storedAfter);
        QVERIFY(w.portIsOpen());
        // Eight bytes is the length of ConnectBytes.
        QCOMPARE(pty.read(8), ConnectBytes);
        QCOMPARE(sendBox(w)->toPlainText(), QString()); // the start-up check is not echoed
        QVERIFY(greenLit(w) && !redLit(w));
        QCOMPARE(button(w, "Command7")->text(), texts::Disconnect);
        QVERIFY(dialogs.messages.empty());
    }

    void unwritableChoiceFileIsNoError()
    {
        // A folder where the file should be makes every write of the choice fail.
        QVERIFY(QDir().mkpath(comport())); // a folder where the file should be
        PtyPair pty;
        test::ComPortMapping com1(1, pty.slavePath());
        RecordingDialogs dialogs;
        MainWindow w(comport());
        QVERIFY(w.portIsOpen());
        // Index 4 selects COM5 even though saving the choice fails, and no message appears.
        choose(combo(w), 4);
        QCOMPARE(w.portNumber(), 5);
        QVERIFY(dialogs.messages.empty());
    }

    void plantedChoiceFileIsNeverWrittenThrough_data()
    {
        QTest::addColumn<QString>("plant");
        QTest::addColumn<QString>("why");
        QTest::newRow("a link to the user's notes") << "link"
                                                    << "is a symbolic link";
        QTest::newRow("another user's file") << "foreign"
                                             << "belongs to another user";
    }
    void plantedChoiceFileIsNeverWrittenThrough()
    {
        QFETCH(QString, plant);
        QFETCH(QString, why);
        const QString notes = dir.filePath("notes.txt");
        writeFile(notes, "my notes\n");
        if (plant == u"link") {
            QVERIFY(QFile::link(notes, comport()));
        } else {
            // Changing a file's owner needs root, so the row is skipped for other users.
            if (geteuid() != 0)
                QSKIP("giving a file to another user needs root (chown)");
            writeFile(comport(), "3\r\n");
            // Hands the file to another uid and gid, so the window must refuse to write through
            // it.
            QVERIFY(chown(QFile::encodeName(comport()), 65534, 65534) == 0);
        }
        const QByteArray plantedBefore = readAll(comport());
        PtyPair pty;
        test::ComPortMapping com1(1, pty.slavePath());
        // COM1 and COM4 share the pty, so both start-up and the later choice can open a device.
        test::ComPortMapping com4(4, pty.slavePath());
        RecordingDialogs dialogs;
        MainWindow w(comport());
        choose(combo(w), 4);
        QCOMPARE(w.portNumber(), 5);               // the choice holds for this session
        // QTRY gives time for a message shown later; exactly one must come.
        QTRY_COMPARE(dialogs.messages.size(), 1u); // said once, not for each choice
        QVERIFY2(dialogs.messages[0].text.contains(why), qPrintable(dialogs.messages[0].text));
        QCOMPARE(readAll(notes), QByteArray("my notes\n"));
        // Neither the link's target nor the planted file itself may change.
        QCOMPARE(readAll(comport()), plantedBefore);
        QFile::remove(notes);
    }

    void failedOpenAtStartUpSaysWhy()
    {
        test::ComPortMapping com1(1, dir.filePath("no-such-device"));
        RecordingDialogs dialogs;
        MainWindow w(comport());
        QVERIFY(!w.portIsOpen());
        QCOMPARE(dialogs.messages.size(), 1u);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("open serial port fail\uFF01 "));
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("ERROR"));
        // The detail names the device path that failed to open.
        QVERIFY(dialogs.messages[0].detail.contains("no-such-device"));
        QCOMPARE(button(w, "Command7")->text(), texts::Connect);
        QVERIFY(!greenLit(w) && redLit(w));
    }

    void comboTooltipsShowDevicePaths()
    {
        test::ComPortMapping com2(2, QStringLiteral("/dev/serial/by-id/usb-test"));
        RecordingDialogs dialogs;
        MainWindow w(comport());
        QCOMPARE(combo(w)->count(), 10);
        QCOMPARE(combo(w)->itemText(9), QStringLiteral("COM10"));
        QCOMPARE(combo(w)->itemData(1, Qt::ToolTipRole).toString(),
                 QStringLiteral("/dev/serial/by-id/usb-test"));
        // A number nothing was given falls back to the built-in UART of that number.
        QCOMPARE(combo(w)->itemData(9, Qt::ToolTipRole).toString(), QStringLiteral("/dev/ttyS9"));
        // The same path is also exposed to accessibility tools.
        QCOMPARE(combo(w)->itemData(9, Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("/dev/ttyS9"));
    }

    void choosingAnotherPortClosesThenConnectOpensIt()
    {
        PtyPair first, fifth;
        test::ComPortMapping com1(1, first.slavePath());
        test::ComPortMapping com5(5, fifth.slavePath());
        RecordingDialogs dialogs;
        MainWindow w(comport());
        QVERIFY(w.portIsOpen());
        // Drains the start-up check so later reads see only new traffic.
        first.read(8);

        // Choosing another port closes the current one without opening the new one, and saves
        // "4\r\n" at once.
        choose(combo(w), 4);
        QVERIFY(!w.portIsOpen());
        QCOMPARE(button(w, "Command7")->text(), texts::Connect);
        QVERIFY(!greenLit(w) && redLit(w));
        QCOMPARE(readAll(comport()), QByteArray("4\r\n"));

        test::press(button(w, "Command7"));
        QVERIFY(w.portIsOpen());
        QCOMPARE(fifth.read(8), ConnectBytes);
        // Unlike at start-up, a connect by hand echoes the sent bytes as spaced hex and leaves
        // them selected.
        QCOMPARE(sendBox(w)->toPlainText(), QStringLiteral("7B 7B 12 01 00 03 7D 7D"));
        QCOMPARE(sendBox(w)->textCursor().selectedText(),
                 QStringLiteral("7B 7B 12 01 00 03 7D 7D"));
        QVERIFY(greenLit(w) && !redLit(w));

        test::press(button(w, "Command7")); // Disconnect sends nothing
        QVERIFY(!w.portIsOpen());
        QCOMPARE(fifth.read(0, 100), QByteArray());
        QVERIFY(dialogs.messages.empty());
        // As after choosing another port, the check still waits for its answer.
        QVERIFY(w.findChild<QTimer *>("Timer2")->isActive());
    }

    void failedConnectKeepsTheState()
    {
        test::ComPortMapping com1(1, dir.filePath("missing"));
        RecordingDialogs dialogs;
        MainWindow w(comport());
        // Clears the start-up failure so only the failure from pressing Connect is counted.
        dialogs.messages.clear();
        test::press(button(w, "Command7"));
        QCOMPARE(dialogs.messages.size(), 1u);
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("ERROR"));
        QCOMPARE(button(w, "Command7")->text(), texts::Connect);
        QVERIFY(!greenLit(w) && redLit(w));
    }

    void repliesLightLampsAndShowInReceiveBox()
    {
        PtyPair pty;
        test::ComPortMapping com1(1, pty.slavePath());
        RecordingDialogs dialogs;
        MainWindow w(comport());
        pty.read(8);
        QCOMPARE(litLamps(w), QStringLiteral("00000000"));
        // After an accepted reply the lamp pattern changes from all zeros; each reply is appended
        // to the receive box as spaced hex with a trailing space.
        pty.write(QByteArray::fromHex("7B7B11080001020304050607257D7D"));
        QTRY_COMPARE(litLamps(w), QStringLiteral("12345678"));
        pty.write(QByteArray::fromHex("7B7B01020205007D7D"));
        // The second reply changes only the first lamp digit and leaves the rest as they were.
        QTRY_COMPARE(litLamps(w), QStringLiteral("32345678"));
        const QString both =
            "7B 7B 11 08 00 01 02 03 04 05 06 07 25 7D 7D 7B 7B 01 02 02 05 00 7D 7D ";
        QCOMPARE(receiveBox(w)->toPlainText(), both);
        QCOMPARE(receiveBox(w)->textCursor().selectedText(), both);
        // A frame whose end bytes differ from the others is neither shown nor applied.
        pty.write(QByteArray::fromHex("7B7B01020001F47D7E")); // rejected
        // The wait gives a rejected frame time to be processed before the test asserts nothing
        // changed.
        QTest::qWait(100);
        QCOMPARE(receiveBox(w)->toPlainText(), both);
        test::press(button(w, "Command2"));
        QCOMPARE(receiveBox(w)->toPlainText(), QString());
        QCOMPARE(litLamps(w), QStringLiteral("32345678")); // Clear leaves the lamps
    }

    void watchdogStoppedByAnAcknowledge()
    {
        PtyPair pty;
        test::ComPortMapping com1(1, pty.slavePath());
        RecordingDialogs dialogs;
        MainWindow w(comport());
        pty.read(8);
        auto *watchdog = w.findChild<QTimer *>("Timer2");
        QVERIFY(watchdog->isActive());
        // A reply written by the pty stops the watchdog that the start-up check started.
        pty.write(QByteArray::fromHex("7B7B1400EE7D7D"));
        QTRY_VERIFY(!watchdog->isActive());
        QVERIFY(dialogs.messages.empty());
    }

    void sendBoxFiltersKeys()
    {
        RecordingDialogs dialogs;
        test::ComPortMapping com1(1, dir.filePath("missing"));
        MainWindow w(comport());
        QPlainTextEdit *box = sendBox(w);
        box->setFocus();
        // From "7b g-x7D" the filter drops g, - and x and keeps case and the single space; the
        // Enter below adds nothing either.
        QTest::keyClicks(box, "7b g-x7D");
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->toPlainText(), QStringLiteral("7b 7D"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->toPlainText(), QStringLiteral("7b 7"));
    }

    void sendButton_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("message"); // start of the message, empty for none
        // Hex is accepted in either case. Tokens are counted from 1, so "7B  7B" reports an empty
        // token 2, and a token of three digits or non-hex text is named in quotes.
        QTest::newRow("connection check typed")
            << "7b 7B 12 01 00 03 7d 7D" << ConnectBytes << QString();
        QTest::newRow("empty") << "" << QByteArray()
                               << QStringLiteral("There is no command\uFF01 ");
        QTest::newRow("doubled space")
            << "7B  7B" << QByteArray() << QStringLiteral("Send(Hex) token 2 is empty");
        QTest::newRow("three digits")
            << "7B 7BB" << QByteArray() << QStringLiteral("Send(Hex) token 2 (\"7BB\")");
        QTest::newRow("pasted junk")
            << "7B hello" << QByteArray() << QStringLiteral("Send(Hex) token 2 (\"hello\")");
    }
    void sendButton()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, sent);
        QFETCH(QString, message);
        PtyPair pty;
        test::ComPortMapping com1(1, pty.slavePath());
        RecordingDialogs dialogs;
        MainWindow w(comport());
        pty.read(8);
        sendBox(w)->setPlainText(text);
        test::press(button(w, "Command3"));
        // An empty expectation reads zero bytes with a short wait; otherwise it waits for all of
        // sent.
        QCOMPARE(pty.read(sent.size(), sent.isEmpty() ? 100 : 2000), sent);
        // Sending leaves the box text as typed.
        QCOMPARE(sendBox(w)->toPlainText(), text);
        if (message.isEmpty()) {
            QVERIFY(dialogs.messages.empty());
        } else {
            QCOMPARE(dialogs.messages.size(), 1u);
            QVERIFY2(dialogs.messages[0].text.startsWith(message),
                     qPrintable(dialogs.messages[0].text));
            QCOMPARE(dialogs.messages[0].title, QStringLiteral("WARNING"));
        }
    }

    void sendWithClosedPortReportsFailure()
    {
        test::ComPortMapping com1(1, dir.filePath("missing"));
        RecordingDialogs dialogs;
        MainWindow w(comport());
        // Clears the start-up failure so only the failed send is counted.
        dialogs.messages.clear();
        sendBox(w)->setPlainText("7B 7B 12 01 00 03 7D 7D");
        test::press(button(w, "Command3"));
        QCOMPARE(dialogs.messages.size(), 1u);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("open serial port fail\uFF01 "));
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("ERROR"));
    }

    void vanishedDeviceClosesOnceAndCanReconnect()
    {
        // A symbolic link to the pty slave lets the mapped COM1 path be pointed at a new pty
        // later.
        const QString link = dir.filePath("com1");
        auto pty = std::make_unique<PtyPair>();
        QVERIFY(QFile::link(pty->slavePath(), link));
        test::ComPortMapping com1(1, link);
        test::AutoReconnectOff byHand; // a new pty may reuse the old path at once
        RecordingDialogs dialogs;
        MainWindow w(comport());
        pty->read(8);
        QVERIFY(w.portIsOpen());

        pty.reset(); // the adapter is pulled
        QTRY_VERIFY(!w.portIsOpen());
        // The extra wait shows that losing the device closes the port and reports it only once.
        QTest::qWait(300);
        QCOMPARE(dialogs.messages.size(), 1u);
        QVERIFY(dialogs.messages[0].text.contains("was lost"));
        QCOMPARE(button(w, "Command7")->text(), texts::Connect);
        QVERIFY(!greenLit(w) && redLit(w));
        // Unlike a manual disconnect, losing the device also stops the watchdog.
        QVERIFY(!w.findChild<QTimer *>("Timer2")->isActive());

        pty = std::make_unique<PtyPair>(); // plugged back in
        // Points the link at the new pty's slave before reconnecting by hand.
        QFile::remove(link);
        QVERIFY(QFile::link(pty->slavePath(), link));
        test::press(button(w, "Command7"));
        QVERIFY(w.portIsOpen());
        QCOMPARE(pty->read(8), ConnectBytes);
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
