// The EDID window on its own: its controls, the port choice, Open EDID with the
// header and checksum rules, and Save as. No device is needed for these.

#include "core/texts.h"
#include "session/edid_transfer.h"
#include "support/edid_fixture.h"
#include "support/link_port.h"
#include "support/recording_dialogs.h"
#include "support/user_input.h"
#include "ui/common/dialogs.h"
#include "ui/edid/edid_window.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ridadu;
using test::LinkPort;
using test::RecordingDialogs;
using test::testEdid;

namespace {
// The transfer with its messages shown as the program shows them.
struct ShownTransfer : EdidTransfer {
    // Forwards the transfer's message signal to the shared dialogs, so each test's
    // RecordingDialogs captures it as the program would show it.
    explicit ShownTransfer(DevicePort &port) : EdidTransfer(port)
    {
        connect(this, &EdidTransfer::message, [](const QString &text, const QString &title) {
            dialogs().message(nullptr, text, title);
        });
    }
};
// One grid row as the window writes it: 16 two-digit values, each followed by two spaces, then CR
// LF, 66 characters in all.
const QString FirstRow =
    QStringLiteral("00  FF  FF  FF  FF  FF  FF  00  4A  8B  01  00  05  00  00  00  \r\n");
// The row shown for sixteen zero bytes, as in rows 8 to 15 of a 128-byte file.
const QString ZeroRow = QString(QStringLiteral("00  ")).repeated(16) + QStringLiteral("\r\n");

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing file yields a marker that can never equal an expected EDID, so the mismatch is
    // plain in the failure output.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

class EdidWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    LinkPort port; // never opened: nothing here talks to the device

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        return test::writeTestFile(dir.filePath(name), bytes);
    }
    QPlainTextEdit *grid(EdidWindow &w) { return w.findChild<QPlainTextEdit *>("Text1"); }
    static QString summary(EdidWindow &w)
    {
        return w.findChild<QPlainTextEdit *>("EdidSummary")->toPlainText();
    }
    QPushButton *button(EdidWindow &w, const char *name)
    {
        return w.findChild<QPushButton *>(name);
    }
    QList<QRadioButton *> options(EdidWindow &w)
    {
        return w.findChildren<QRadioButton *>("Option1");
    }

private slots:
    void controlsAndLoad()
    {
        ShownTransfer transfer(port);
        // Input 5 is selected and parsing an empty grid moves the cursor, so the checks below show
        // that building the window resets both.
        transfer.selectInput(5);
        transfer.parseWholeGrid(QString()); // moves the cursor past the grid
        EdidWindow w(transfer, nullptr);
        QCOMPARE(w.objectName(), QStringLiteral("EDIDSet"));
        // 5760 x 6720 twips for the grid's part, and the summary panel beside it.
        QCOMPARE(w.size(), QSize(832, 448));
        QCOMPARE(button(w, "Command1")->text(), QStringLiteral("Open EDID"));
        QCOMPARE(button(w, "Command5")->text(), QStringLiteral("Save as"));
        QCOMPARE(button(w, "DownloadBtn")->text(), QStringLiteral("Download"));
        QCOMPARE(button(w, "ReadEDIDBtn")->text(), QStringLiteral("Read EDID"));
        const auto opts = options(w);
        QCOMPARE(opts.size(), 8);
        for (auto *o : opts)
            QCOMPARE(o->text(), QString::number(o->property("index").toInt() + 1));
        QVERIFY(opts[0]->isChecked());
        QCOMPARE(w.findChild<QProgressBar *>("ProgressBar1")->maximum(), 100);
        auto *timer = w.findChild<QTimer *>("Timer1");
        QCOMPARE(timer->interval(), 2000);
        QVERIFY(!timer->isActive());
        // The load chooses port 1 and starts the grid from its first unit.
        QCOMPARE(transfer.input(), 0);
        QCOMPARE(transfer.gridCursor(), 1);
        // While it exists, the window is registered as the transfer's view.
        QCOMPARE(transfer.view(), static_cast<EdidView *>(&w));
    }

    void portOptionSetsPortAndUnloadClearsSlave()
    {
        ShownTransfer transfer(port);
        {
            EdidWindow w(transfer, nullptr);
            for (auto *o : options(w))
                if (o->property("index").toInt() == 2)
                    test::press(o);
            QCOMPARE(transfer.input(), 2);
        }
        // Destroying the window resets the offset and unregisters the view, but the chosen port
        // survives.
        QCOMPARE(transfer.byteOffset(), 0);
        QCOMPARE(transfer.input(), 2); // kept between openings
        QVERIFY(!transfer.view());
    }

    void openEdid_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message"); // empty: none
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("row0");
        QTest::addColumn<QString>("row8");
        const QByteArray valid = testEdid(5);
        // Row 8 holds bytes 128 onward. The valid file starts there with these two values, while
        // the 128-byte file shows ZeroRow.
        const QString row8 = QStringLiteral("02  03  ");
        QTest::newRow("valid") << valid << QString() << "Open EDID " << FirstRow << row8;
        // Rules passed, but byte 126 still counts the block the file lacks.
        QTest::newRow("128 bytes")
            << valid.left(128) << QString() << "1 problem: extension count (byte 126)" << FirstRow
            << ZeroRow;
        // 44 extra bytes make 300. Only the first 256 reach the grid, so row 8 is unchanged.
        QTest::newRow("300 bytes") << valid + QByteArray(44, '\x33') << QString()
                                   << "1 problem: file longer than 256 bytes" << FirstRow << row8;
        QByteArray header = valid;
        // Setting byte 1 to 00 breaks the header, and it shows below as the second value of row 0.
        header[1] = 0x00;
        header[200] = char(header[200] + 1); // the sum is not looked at
        QTest::newRow("header wrong")
            << header << "EDID format error!"
            << "EDID error!"
            << QStringLiteral(
                   "00  00  FF  FF  FF  FF  FF  00  4A  8B  01  00  05  00  00  00  \r\n")
            << row8;
        QByteArray sum = valid;
        // Byte 255 is the last byte of block 1, so changing it breaks only that block's sum.
        sum[255] = char(sum[255] + 1);
        QTest::newRow("sum wrong") << sum << "EDID CheckSum error!"
                                   << "CheckSum error! (block 1)" << FirstRow << row8;
        QByteArray cancelling = valid; // each block wrong, the whole sum right
        // Byte 127 ends block 0 and byte 255 ends block 1. The +3 and -3 cancel over all 256
        // bytes, so the status must name both blocks.
        cancelling[127] = char(cancelling[127] + 3);
        cancelling[255] = char(cancelling[255] - 3);
        QTest::newRow("blocks cancel out") << cancelling << "EDID CheckSum error!"
                                           << "CheckSum error! (block 0 and 1)" << FirstRow << row8;
    }
    void openEdid()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QFETCH(QString, status);
        QFETCH(QString, row0);
        QFETCH(QString, row8);
        RecordingDialogs dialogs;
        ShownTransfer transfer(port);
        EdidWindow w(transfer, nullptr);
        // Planted text shows that Open replaces the grid whatever the file's fate.
        w.setGridText(QStringLiteral("11  22  "));
        dialogs.openAnswers << writeFile("open.bin", file);
        QString gridWhileBoxUp;
        // Captures the grid when a message appears, to check that the message comes before the
        // grid is filled.
        dialogs.onMessage = [&](const test::RecordedMessage &) { gridWhileBoxUp = w.gridText(); };
        test::press(button(w, "Command1"));

        if (message.isEmpty()) {
            QVERIFY(dialogs.messages.empty());
        } else {
            QCOMPARE(dialogs.messages.size(), 1u);
            QCOMPARE(dialogs.messages[0].text, message);
            QCOMPARE(dialogs.messages[0].title, QStringLiteral("Ridadu-8R8"));
            QCOMPARE(gridWhileBoxUp, QString()); // the grid follows the message
        }
        QCOMPARE(w.statusText(), status);
        const QString text = w.gridText();
        // Every row of the table yields 16 rows of 66 characters, 1056 in all.
        QCOMPARE(text.size(), 16 * 66);
        QCOMPARE(text.left(66), row0);
        QVERIFY2(text.mid(8 * 66).startsWith(row8), qPrintable(text.mid(8 * 66, 66)));
        // valuesReceived is 256 even for the 128-byte file, since the grid is filled to full size.
        QCOMPARE(transfer.valuesReceived(), 256);
    }

    void openCancelledOrUnreadableLeavesGridEmpty_data()
    {
        QTest::addColumn<QString>("answer"); // empty: cancel
        QTest::newRow("cancelled") << QString();
        QTest::newRow("missing file") << dir.filePath("gone.bin");
    }
    void openCancelledOrUnreadableLeavesGridEmpty()
    {
        QFETCH(QString, answer);
        RecordingDialogs dialogs;
        ShownTransfer transfer(port);
        EdidWindow w(transfer, nullptr);
        // A filled grid and half progress are set so the test sees Open clear both.
        w.setGridText(QString::fromLatin1(testEdid(1).toHex(' ')));
        w.setProgress(50);
        // With no queued answer the open dialog is cancelled.
        if (!answer.isEmpty())
            dialogs.openAnswers << answer;
        test::press(button(w, "Command1"));
        QCOMPARE(w.gridText(), QString());
        QCOMPARE(w.statusText(), QStringLiteral("Open EDID "));
        QCOMPARE(w.progress(), 0.0);
        if (answer.isEmpty()) {
            QVERIFY(dialogs.messages.empty());
        } else {
            QCOMPARE(dialogs.messages.size(), 1u);
            // The error text names the file that could not be read.
            QVERIFY(dialogs.messages[0].text.contains(answer));
            QCOMPARE(dialogs.messages[0].title, QStringLiteral("ERROR"));
        }
    }

    // Open clears the grid before its dialog: one Ctrl+Z, wherever the focus
    // is, brings the grid back after a cancel or a wrong file, and the summary
    // says why a file was refused.
    void undoAfterOpen_data()
    {
        QTest::addColumn<QString>("fileName"); // empty: cancel
        QTest::addColumn<QByteArray>("bytes"); // empty: no such file
        QTest::addColumn<QString>("summaryStart");
        QTest::newRow("cancelled") << QString() << QByteArray() << texts::EdidGridEmpty;
        QTest::newRow("missing file")
            << "gone.bin" << QByteArray() << "Cannot read \"%1\": No such file or directory";
        QTest::newRow("a text file") << "notes.bin" << QByteArray("Projector in room 2\n")
                                     << "Not an EDID: bytes 0–7 are 50 72 6F 6A 65 63 74 6F "
                                        "(\"Projecto\"), not 00 FF FF FF FF FF FF 00.";
        QTest::newRow("another EDID") << "lg.bin" << test::sampleEdid("lg-tv-sscr2.bin")
                                      << "GSM 0x0001 · LG TV SSCR2 · 3840×2160 @ 60.00 Hz";
    }
    void undoAfterOpen()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, summaryStart);
        RecordingDialogs dialogs;
        ShownTransfer transfer(port);
        EdidWindow w(transfer, nullptr);
        // The window is shown and active, so the Ctrl+Z below reaches whichever widget has focus.
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // A valid EDID is loaded first, so there is a grid and a summary for undo to bring back.
        dialogs.openAnswers << writeFile("previous.bin", testEdid(1));
        test::press(button(w, "Command1"));
        const QString previous = w.gridText();
        const QString previousSummary = summary(w);

        const QString path = dir.filePath(fileName);
        if (!fileName.isEmpty())
            dialogs.openAnswers << (bytes.isEmpty() ? path : writeFile(fileName, bytes));
        test::press(button(w, "Command1"));
        // A %1 in summaryStart is replaced with the path, because that error text names the file.
        QVERIFY2(summary(w).startsWith(summaryStart.contains(u'%') ? summaryStart.arg(path)
                                                                   : summaryStart),
                 qPrintable(summary(w)));
        QWidget *focus = QApplication::focusWidget();
        // Falls back to the window itself when no widget has focus.
        QTest::keyClick(focus ? focus : &w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.gridText(), previous);
        QCOMPARE(summary(w), previousSummary);
    }

    void saveAs_data()
    {
        QTest::addColumn<QString>("gridText"); // as the text box holds it: "\n" breaks
        QTest::addColumn<QByteArray>("expected");
        const QByteArray valid = testEdid(7);
        QString typed; // what a user who typed the grid row by row has in the box
        for (int row = 0; row < 16; ++row)
            typed += QString::fromLatin1(valid.mid(row * 16, 16).toHex(' ').toUpper())
                         .replace(u' ', QStringLiteral("  ")) +
                     u'\n';
        QTest::newRow("typed grid") << typed << valid;
        QByteArray edited = valid;
        edited[0x21] = char(0xAB);
        QTest::newRow("edited value")
            << QString(typed).replace(2 * 63 + 4, 2, QStringLiteral("AB")) << edited;
        QTest::newRow("empty grid") << QString() << QByteArray(256, '\0');
        // Units are read leniently: "A" becomes 0A and "G1" becomes 00. Everything after 7E is
        // zero up to 256 bytes.
        QTest::newRow("short grid, lenient units")
            << QStringLiteral("A    A  G1\n7E")
            << QByteArray::fromHex("0A0A007E") + QByteArray(252, 0);
    }
    void saveAs()
    {
        QFETCH(QString, gridText);
        QFETCH(QByteArray, expected);
        RecordingDialogs dialogs;
        ShownTransfer transfer(port);
        EdidWindow w(transfer, nullptr);
        grid(w)->setPlainText(gridText);
        // The target holds 300 bytes beforehand, so the comparison proves it is truncated to
        // exactly 256.
        const QString path = writeFile("saved.bin", QByteArray(300, '\x5A')); // longer, replaced
        dialogs.saveAnswers << path;
        test::press(button(w, "Command5"));
        // A successful save raises no message.
        QVERIFY(dialogs.messages.empty());
        QCOMPARE(w.statusText(), QStringLiteral("Save done!"));
        QCOMPARE(readFile(path).toHex(' '), expected.toHex(' '));
    }

    void saveCancelledOrFailing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("cannot write") << false;
    }
    void saveCancelledOrFailing()
    {
        QFETCH(bool, cancel);
        RecordingDialogs dialogs;
        ShownTransfer transfer(port);
        EdidWindow w(transfer, nullptr);
        w.setGridText(QStringLiteral("00  FF  "));
        w.setStatus(QStringLiteral("Write OK!"));
        // "plain" is a regular file, so a path inside it cannot be created and the save fails.
        const QString path = writeFile("plain", "x") + QStringLiteral("/e.bin");
        if (!cancel)
            dialogs.saveAnswers << path;
        test::press(button(w, "Command5"));
        // The status keeps its old text whether the save is cancelled or fails.
        QCOMPARE(w.statusText(), QStringLiteral("Write OK!"));
        if (cancel) {
            QVERIFY(dialogs.messages.empty());
            return;
        }
        QCOMPARE(dialogs.messages.size(), 1u);
        QVERIFY2(
            dialogs.messages[0].text.startsWith(QStringLiteral("Cannot save \"%1\": ").arg(path)),
            qPrintable(dialogs.messages[0].text));
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("ERROR"));
    }
};

QTEST_MAIN(EdidWindowTest)
#include "test_edid_window.moc"
