// Crosspoint buttons, the route-all and preset lists, the register debug panel,
// Reset and Status, with a real pseudo-terminal as the switcher's end.

#include "core/frame_format.h"
#include "core/texts.h"
#include "support/com_port_mapping.h"
#include "support/main_window_probe.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"
#include "support/user_input.h"
#include "ui/main/debug_panel.h"
#include "ui/main/main_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace ridadu;
using test::choose;
using test::gridButton;
using test::litLamps;
using test::PtyPair;
using test::RecordingDialogs;

namespace {
// Converts pairs of hex digits into raw bytes, so each expected frame can be written the way it
// looks in the send box.
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

} // namespace

// Each test calls open to build a fresh window. cleanup tears it down after every test, so no
// port, pty or recorded dialog carries over from one test to the next.
class MatrixControlTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Made new by every open. The test reads what the window wrote from this pair and can write
    // replies back into it.
    std::unique_ptr<PtyPair> pty;
    // Held in an optional so that emplace can destroy the previous mapping for port 1 before the
    // next one is made.
    std::optional<test::ComPortMapping> com1;
    // Collects the dialogs the window raises. Tests compare their count, text and title instead of
    // showing real boxes.
    std::unique_ptr<RecordingDialogs> dialogs;
    std::unique_ptr<MainWindow> w;

    // A window connected to a fresh pty (or to nothing when connected is false).
    void open(bool connected)
    {
        // A new pair for each window keeps bytes left over from an earlier test out of this test's
        // reads.
        pty = std::make_unique<PtyPair>();
        // When not connected, port 1 points at a path in the temporary directory that is never
        // created.
        com1.emplace(1, connected ? pty->slavePath() : dir.filePath("absent"));
        dialogs = std::make_unique<RecordingDialogs>();
        // Removing the file first means every window is built from the same state, with no file
        // written by an earlier test.
        QFile::remove(dir.filePath("COMPORT"));
        w = std::make_unique<MainWindow>(dir.filePath("COMPORT"));
        // A connected window writes this eight-byte frame at start. Reading it here leaves only
        // the test's own frames for its later reads.
        if (connected)
            QCOMPARE(pty->read(8), hex("7B7B120100037D7D"));
        // Drops anything recorded while the window started, so tests count only the dialogs their
        // own actions raised.
        dialogs->messages.clear();
    }
    // Text2 is the send box, which shows the last frame sent as spaced upper-case hex.
    QString sendBoxText() { return w->findChild<QPlainTextEdit *>("Text2")->toPlainText(); }
    template <typename T> T *child(const char *name) { return w->findChild<T *>(name); }

private slots:
    // The window is destroyed first, while the dialog recorder and pty it was built with still
    // exist.
    void cleanup()
    {
        w.reset();
        dialogs.reset();
        pty.reset();
    }

    // The index's tens digit is the output and its units digit the input. For example, 35 is
    // output 3, input 5.
    void gridButtonsSendRouteFrames_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("output 1, input 1") << 11 << hex("7B7B01020001F47D7D");
        QTest::newRow("output 3, input 5") << 35 << hex("7B7B01020404FB7D7D");
        QTest::newRow("output 8, input 8") << 88 << hex("7B7B010207807A7D7D");
        QTest::newRow("output 2, input 1") << 21 << hex("7B7B01020002F57D7D");
    }
    void gridButtonsSendRouteFrames()
    {
        QFETCH(int, index);
        QFETCH(QByteArray, frame);
        open(true);
        // All 64 grid buttons share one object name, so gridButton must tell them apart by index.
        QCOMPARE(w->findChildren<QPushButton *>("Command1").size(), 64);
        QPushButton *b = gridButton(*w, index);
        QVERIFY(b);
        // The caption is only the input digit; for index 35 it is 35 % 10 = "5".
        QCOMPARE(b->text(), QString::number(index % 10));
        // Text typed beforehand shows that pressing a button replaces the send box rather than
        // adding to it.
        child<QPlainTextEdit>("Text2")->setPlainText("typed by the user");
        test::press(b);
        test::press(b); // repeats are not suppressed
        // 18 bytes is two 9-byte frames, one for each press.
        QCOMPARE(pty->read(18), frame + frame);
        // After two presses the send box holds a single frame, not two.
        QCOMPARE(sendBoxText(), QString(frame.toHex(' ').toUpper()));
        QVERIFY(dialogs->messages.empty());
    }

    // With no port, a grid click still shows its frame in the send box. The closed-port test below
    // shows that combos and buttons leave the box alone.
    void gridClickWithClosedPortReportsAndStillEchoes()
    {
        open(false);
        test::press(gridButton(*w, 11));
        // Exactly one dialog, using the shared texts::OpenPortFail and texts::TitleError strings.
        QCOMPARE(dialogs->messages.size(), 1u);
        QCOMPARE(dialogs->messages[0].text, texts::OpenPortFail);
        QCOMPARE(dialogs->messages[0].title, texts::TitleError);
        QCOMPARE(sendBoxText(), QStringLiteral("7B 7B 01 02 00 01 F4 7D 7D"));
    }

    // PortCmb routes one input to all outputs, Combo2 recalls a mode and Combo3 saves one. In each
    // combo, entry 0 is number 1 and entry 7 is number 8.
    void selectorsSendTheirFrames_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("All: Input1") << "PortCmb" << 0 << hex("7B7B010200FFF27D7D");
        QTest::newRow("All: Input8") << "PortCmb" << 7 << hex("7B7B010207FFF97D7D");
        QTest::newRow("Recall: Mode1") << "Combo2" << 0 << hex("7B7B030100F47D7D");
        QTest::newRow("Recall: Mode8") << "Combo2" << 7 << hex("7B7B030107FB7D7D");
        QTest::newRow("Save: Mode1") << "Combo3" << 0 << hex("7B7B020100F37D7D");
        QTest::newRow("Save: Mode8") << "Combo3" << 7 << hex("7B7B020107FA7D7D");
    }
    void selectorsSendTheirFrames()
    {
        QFETCH(QString, box);
        QFETCH(int, entry);
        QFETCH(QByteArray, frame);
        open(true);
        auto *combo = w->findChild<QComboBox *>(box);
        // Every combo starts with nothing selected, so choosing entry 0 is a real change of
        // selection too.
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->count(), 8);
        choose(combo, entry);
        // Reads exactly one frame's length: 8 bytes for each of these rows.
        QCOMPARE(pty->read(int(frame.size())), frame);
        QCOMPARE(sendBoxText(), QString(frame.toHex(' ').toUpper()));
    }

    // Three combos and three buttons, all expected to give the same warning when the port is
    // closed.
    void closedPortWarnsAndSendsNothing_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("All:") << "PortCmb";
        QTest::newRow("Recall:") << "Combo2";
        QTest::newRow("Save:") << "Combo3";
        QTest::newRow("Reset") << "CMD_RESET";
        QTest::newRow("Read") << "CMD_DBG_RD";
        QTest::newRow("Write") << "CMD_DBG_WR";
    }
    void closedPortWarnsAndSendsNothing()
    {
        QFETCH(QString, control);
        open(false);
        // Valid debug fields let Read and Write get past their field check, which runs before the
        // port check. This test then reaches the port check for every control.
        child<QComboBox>("CBX_DBGBD_SELECT")->setCurrentIndex(0);
        child<QLineEdit>("TT_DEVICE_ADDR")->setText("A0");
        child<QLineEdit>("TT_REG_ADDR")->setText("10");
        child<QPlainTextEdit>("Text2")->setPlainText("kept");
        // A control found as a combo gets entry 3 chosen; any other control is looked up as a
        // button and pressed.
        if (auto *combo = w->findChild<QComboBox *>(control))
            choose(combo, 3);
        else
            test::press(w->findChild<QPushButton *>(control));
        QCOMPARE(dialogs->messages.size(), 1u);
        // These controls warn with this text and the title "Warning". A grid click or Status
        // instead gives texts::OpenPortFail under texts::TitleError.
        QCOMPARE(dialogs->messages[0].text, QStringLiteral("Com port is not open! "));
        QCOMPARE(dialogs->messages[0].title, QStringLiteral("Warning"));
        // Unlike a grid click, nothing is echoed, so the text typed earlier stays.
        QCOMPARE(sendBoxText(), QStringLiteral("kept"));
    }

    // leadingHexValue reads hex digits from the start in either case, after skipping a leading
    // space. It stops at the first non-hex character and gives 0 when no digit comes first, so
    // "Fx" is 0x0F and "xF" is 0.
    void readHexField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("lower case") << "a0" << 0xA0;
        QTest::newRow("one digit") << "5" << 0x05;
        QTest::newRow("only a space") << " " << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("space first") << " F" << 0x0F;
        QTest::newRow("stops at a non-digit") << "Fx" << 0x0F;
        QTest::newRow("no leading digit") << "xF" << 0;
    }
    void readHexField()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(int(leadingHexValue(text)), value);
    }

    // The chip is the CBX_DBGBD_SELECT index, and -1 leaves no chip selected. The write rows give
    // 11-byte frames and the read rows 10-byte ones.
    void debugPanelFrames_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("chip");
        QTest::addColumn<QStringList>("fields"); // slave, register, value
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("read as typed")
            << "CMD_DBG_RD" << 0 << QStringList{"a0", "5", ""} << hex("7B7B880300A005207D7D");
        QTest::newRow("read ignores the value")
            << "CMD_DBG_RD" << 0 << QStringList{"A0", "00", "FF"} << hex("7B7B880300A0001B7D7D");
        QTest::newRow("write chip 8")
            << "CMD_DBG_WR" << 7 << QStringList{"98", "4C", "05"} << hex("7B7B890407984C056D7D7D");
        QTest::newRow("write empty value sends 0")
            << "CMD_DBG_WR" << 0 << QStringList{"A0", "10", ""} << hex("7B7B890400A010002D7D7D");
        QTest::newRow("reset whatever the fields")
            << "CMD_RESET" << -1 << QStringList{"", "", ""} << hex("7B7BAA01019C7D7D");
    }
    void debugPanelFrames()
    {
        QFETCH(QString, button);
        QFETCH(int, chip);
        QFETCH(QStringList, fields);
        QFETCH(QByteArray, frame);
        open(true);
        // Row "reset whatever the fields" passes -1, which clears the chip selection. Reset is
        // sent anyway.
        child<QComboBox>("CBX_DBGBD_SELECT")->setCurrentIndex(chip);
        child<QLineEdit>("TT_DEVICE_ADDR")->setText(fields[0]);
        child<QLineEdit>("TT_REG_ADDR")->setText(fields[1]);
        child<QLineEdit>("TT_REG_VALUE")->setText(fields[2]);
        test::press(w->findChild<QPushButton *>(button));
        QCOMPARE(pty->read(int(frame.size())), frame);
        QCOMPARE(sendBoxText(), QString(frame.toHex(' ').toUpper()));
        QVERIFY(dialogs->messages.empty());
    }

    // Each row leaves exactly one of chip, slave address or register unset. The value field is not
    // part of this check.
    void debugFieldCheckComesFirst_data()
    {
        QTest::addColumn<int>("chip");
        QTest::addColumn<QString>("slave");
        QTest::addColumn<QString>("reg");
        QTest::newRow("no chip") << -1 << "A0"
                                 << "10";
        QTest::newRow("no slave address") << 0 << ""
                                          << "10";
        QTest::newRow("no register") << 0 << "A0"
                                     << "";
    }
    void debugFieldCheckComesFirst()
    {
        QFETCH(int, chip);
        QFETCH(QString, slave);
        QFETCH(QString, reg);
        // The port is closed, yet only the field message appears. The field check therefore runs
        // before the port check.
        open(false); // closed as well: only the field message is shown
        child<QComboBox>("CBX_DBGBD_SELECT")->setCurrentIndex(chip);
        child<QLineEdit>("TT_DEVICE_ADDR")->setText(slave);
        child<QLineEdit>("TT_REG_ADDR")->setText(reg);
        // Both Read and Write go through the same check. Messages are cleared before each press so
        // that each one is counted on its own.
        for (const char *b : {"CMD_DBG_RD", "CMD_DBG_WR"}) {
            dialogs->messages.clear();
            test::press(w->findChild<QPushButton *>(b));
            QCOMPARE(dialogs->messages.size(), 1u);
            QCOMPARE(dialogs->messages[0].text,
                     QStringLiteral(
                         "Please slect the input port and set the device address,reg address "));
            // The title here is "ERROR" in capitals, unlike the "Warning" of the closed-port
            // check.
            QCOMPARE(dialogs->messages[0].title, QStringLiteral("ERROR"));
        }
    }

    // Each debug field accepts only hex digits and at most two of them.
    void debugFieldsTakeHexOnly()
    {
        open(false);
        for (const char *name : {"TT_DEVICE_ADDR", "TT_REG_ADDR", "TT_REG_VALUE"}) {
            auto *field = child<QLineEdit>(name);
            field->setFocus();
            // In "G-xa" the characters G, - and x are refused and only "a" goes in. From "bcd"
            // only "b" fits, which leaves "ab".
            QTest::keyClicks(field, "G-xa");
            QTest::keyClicks(field, "bcd");
            QCOMPARE(field->text(), QStringLiteral("ab"));
            field->clear();
            // Inserting "123" at once is cut to "12" as well.
            field->insert("123"); // pasting keeps two characters too
            QCOMPARE(field->text(), QStringLiteral("12"));
        }
    }

    void registerReplyFillsTheValue()
    {
        open(true);
        child<QLineEdit>("TT_REG_VALUE")->setText("77");
        // The test writes as the switcher would answer a register read.
        pty->write(hex("7B7B880400A0100F007D7D"));
        // The reply arrives through the event loop, so the field is polled until its old "77" is
        // replaced by "F".
        QTRY_COMPARE(child<QLineEdit>("TT_REG_VALUE")->text(), QStringLiteral("F"));
    }

    void statusSendsItsLine()
    {
        open(true);
        // Command6 is the Status button. It sends a five-byte line instead of a framed command.
        test::press(child<QPushButton>("Command6"));
        QCOMPARE(pty->read(5), hex("6263200D0A"));
        QVERIFY(dialogs->messages.empty());
        QCOMPARE(sendBoxText(), QString()); // text lines are not echoed
    }

    // A closed port gives the same error as a grid click, not the "Warning" used by the combos and
    // the debug buttons.
    void statusWithClosedPortReports()
    {
        open(false);
        test::press(child<QPushButton>("Command6"));
        QCOMPARE(dialogs->messages.size(), 1u);
        QCOMPARE(dialogs->messages[0].text, texts::OpenPortFail);
        QCOMPARE(dialogs->messages[0].title, texts::TitleError);
    }
};

// Runs every private slot as a test. Each _data slot feeds rows to the test of the same name, and
// cleanup runs after each test.
QTEST_MAIN(MatrixControlTest)
#include "test_matrix_control.moc"
