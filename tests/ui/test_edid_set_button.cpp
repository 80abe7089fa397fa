// "EDID Set": the port check, the EDID-mode frames around the window and the
// watchdog; and EDID replies that arrive while the window is closed or was
// never opened, which change the transfer state without showing it.

#include "core/texts.h"
#include "session/edid_transfer.h"
#include "support/com_port_mapping.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"
#include "support/user_input.h"
#include "support/window_rig.h"
#include "ui/edid/edid_window.h"
#include "ui/main/main_window.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ridadu;
using test::PtyPair;
using test::RecordingDialogs;

namespace {
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

const QByteArray EnterFrame = hex("7B7B14020000067D7D");
const QByteArray LeaveFrame = hex("7B7B14020101087D7D");
const QByteArray StatusReply = hex("7B7B11080001020304050607257D7D");
const QByteArray WriteAck = hex("7B7B1800087D7D");
const QByteArray ReadFails = hex("7B7B1600067D7D");
// Read data for port 1, offset 00: sixteen bytes 00..0F.
const QByteArray ReadData = hex("7B7B1512"
                                "0000"
                                "000102030405060708090A0B0C0D0E0F"
                                "8F"
                                "7D7D");
} // namespace

class EdidSetButtonTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString comport() const { return dir.filePath("COMPORT"); }
    QPushButton *command9(MainWindow &w) { return w.findChild<QPushButton *>("Command9"); }
    QTimer *watchdog(MainWindow &w) { return w.findChild<QTimer *>("Timer2"); }

private slots:
    void closedPortWarnsAndOpensNothing()
    {
        test::ComPortMapping com1(1, dir.filePath("missing"));
        RecordingDialogs dialogs;
        MainWindow w(comport());
        dialogs.messages.clear();
        bool opened = false;
        dialogs.onModal = [&](QDialog *) { return opened = true; };
        w.edidTransfer().selectInput(4);
        test::press(command9(w));
        QVERIFY(!opened);
        QCOMPARE(dialogs.messages.size(), 1u);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Com port is not open! "));
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("Warning"));
        QCOMPARE(w.edidTransfer().input(), 4); // no window was loaded
    }

    void modeFramesAroundTheWindow()
    {
        test::WindowRig rig;
        auto [pty, dialogs, w] = rig.parts();
        rig.answerStartUp(StatusReply);
        QByteArray beforeShown;
        bool watchdogRunning = false;
        EdidView *shown = nullptr;
        QWidget *owner = nullptr;
        EdidView *attached = nullptr;
        dialogs.onModal = [&](QDialog *d) {
            beforeShown = pty.read(9);
            watchdogRunning = watchdog(w)->isActive();
            shown = qobject_cast<EdidWindow *>(d);
            owner = d->parentWidget();
            attached = w.edidTransfer().view();
            return 0;
        };
        test::press(command9(w));
        QVERIFY(shown);
        QCOMPARE(owner, &w);
        QCOMPARE(attached, static_cast<EdidView *>(shown));
        QCOMPARE(beforeShown.toHex(' '), EnterFrame.toHex(' '));
        QVERIFY(watchdogRunning);
        QCOMPARE(pty.read(9).toHex(' '), LeaveFrame.toHex(' '));
        QVERIFY(!w.edidTransfer().view());
        QVERIFY(!w.findChild<EdidWindow *>()); // discarded when closed
        QCOMPARE(w.findChild<QPlainTextEdit *>("Text2")->toPlainText(), QString()); // not echoed
        // Nobody acknowledged the mode: the watchdog says so, and nothing else is sent.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1u, 3000);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Device is not connect!"));
    }

    void repliesWithNoWindowOpen()
    {
        test::WindowRig rig;
        auto [pty, dialogs, w] = rig.parts();
        rig.answerStartUp(StatusReply);
        EdidTransfer &t = w.edidTransfer();

        // Read data, never having opened the window: answered with the next request.
        pty.write(ReadData);
        QCOMPARE(pty.read(9).toHex(' '), hex("7B7B15020010177D7D").toHex(' '));
        QCOMPARE(t.valuesReceived(), 16);
        QCOMPARE(t.byteOffset(), 16);

        // A read failure is reported all the same.
        pty.write(ReadFails);
        QTRY_COMPARE(dialogs.messages.size(), 1u);
        QCOMPARE(dialogs.messages[0].text, texts::EdidReadFailed);
        QCOMPARE(t.valuesReceived(), 0);
        QCOMPARE(t.byteOffset(), 0);

        // A write acknowledge has no grid to take the next chunk from: nothing is sent.
        QTest::qWait(100);
        pty.write(WriteAck);
        QCOMPARE(pty.read(1, 400), QByteArray());
        QCOMPARE(dialogs.messages.size(), 1u);
        QVERIFY(!w.findChild<EdidWindow *>());
    }

    void acknowledgeAfterTheWindowClosedSendsNothing()
    {
        test::WindowRig rig;
        auto [pty, dialogs, w] = rig.parts();
        rig.answerStartUp(StatusReply);
        dialogs.onModal = [&](QDialog *d) {
            auto *edid = qobject_cast<EdidWindow *>(d);
            pty.read(9);
            edid->setGridText(QString(QStringLiteral("5A  ")).repeated(256));
            test::press(edid->findChild<QPushButton *>("DownloadBtn"));
            pty.read(25);
            return 0; // closed with the first chunk unanswered
        };
        test::press(command9(w));
        QCOMPARE(pty.read(9).toHex(' '), LeaveFrame.toHex(' '));
        QCOMPARE(w.edidTransfer().byteOffset(), 0);
        pty.write(WriteAck);
        QCOMPARE(pty.read(1, 400), QByteArray());
        dialogs.messages.erase(
            std::remove_if(dialogs.messages.begin(), dialogs.messages.end(),
                           [](const auto &m) { return m.text == texts::DeviceNotConnect; }),
            dialogs.messages.end());
        QVERIFY(dialogs.messages.empty());
    }
};

QTEST_MAIN(EdidSetButtonTest)
#include "test_edid_set_button.moc"
