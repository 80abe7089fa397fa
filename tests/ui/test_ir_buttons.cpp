// The hidden "IR SET" and "IR MATRIX" buttons of the main window: their guard,
// and the lines before and after their windows, on a real pseudo-terminal.

#include "support/com_port_mapping.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"
#include "support/user_input.h"
#include "support/window_rig.h"
#include "ui/ir/ir_code_window.h"
#include "ui/ir/ir_routing_window.h"
#include "ui/main/main_window.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ridadu;
using test::PtyPair;
using test::RecordingDialogs;

namespace {
// Checks the two hidden main-window buttons, Command8 and Command10, which open the IR code editor
// and the IR routing window, through a WindowRig on a pseudo-terminal. One test disconnects first
// and expects a single warning, with no modal window and no bytes sent. The other keeps the port
// open and catches the window in the recording dialogs' onModal hook. It reads what the pty got
// before, while and after the window is up. Every rig's start-up check must return ConnectBytes
// before anything else is read, so later reads see only the lines the button sends.
const QByteArray ConnectBytes = QByteArray::fromHex("7B7B120100037D7D");

// Finds the button by object name, so callers pass names such as Command8, not the captions.
void click(MainWindow &w, const QString &button)
{
    test::press(w.findChild<QPushButton *>(button));
}
} // namespace

class IrButtonsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void hiddenAndGuarded_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::newRow("IR SET") << "Command8"
                                << "IR SET";
        QTest::newRow("IR MATRIX") << "Command10"
                                   << "IR MATRIX";
    }
    void hiddenAndGuarded()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        test::WindowRig rig;
        auto [pty, dialogs, w] = rig.parts();
        w.show();
        QCOMPARE(rig.startUpCheck(), ConnectBytes);
        auto *b = w.findChild<QPushButton *>(button);
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        // The button stays hidden, yet the press below still reaches its handler, as the warning
        // shows.
        QVERIFY(!b->isVisible());

        // Command7 is the Connect/Disconnect toggle, so the guard below sees a closed port.
        test::press(w.findChild<QPushButton *>("Command7")); // Disconnect
        int opened = 0;
        // Counts the modal windows that are opened; the comma expression bumps the count and
        // returns 0 as the dialog result.
        dialogs.onModal = [&](QDialog *) { return ++opened, 0; };
        click(w, button);
        QCOMPARE(opened, 0);
        QCOMPARE(dialogs.messages.size(), 1u);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Com port is not open! "));
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("Warning"));
        // A one-byte read that comes back empty shows the guard sent nothing to the device.
        QCOMPARE(pty.read(1, 300), QByteArray());
    }

    void linesAroundTheWindows_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("watchdog");
        QTest::addColumn<QByteArray>("after");
        // IR SET expects "irm" before its window, the watchdog running while it is open, and "iro"
        // after it closes.
        QTest::newRow("IR SET") << "Command8" << QByteArray("irm\r\n") << true
                                << QByteArray("iro\r\n");
        // IR MATRIX expects only "ims" before its window, with the watchdog idle and nothing sent
        // after.
        QTest::newRow("IR MATRIX") << "Command10" << QByteArray("ims\r\n") << false << QByteArray();
    }
    void linesAroundTheWindows()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, before);
        QFETCH(bool, watchdog);
        QFETCH(QByteArray, after);
        test::WindowRig rig;
        auto [pty, dialogs, w] = rig.parts();
        QCOMPARE(rig.startUpCheck(), ConnectBytes);
        auto *timer2 = w.findChild<QTimer *>("Timer2");
        // Stopping Timer2 after the start-up check means watchdogRunning reflects only what the
        // button itself restarts.
        timer2->stop();

        QByteArray sentBefore, sentWhileOpen;
        bool watchdogRunning = false;
        bool rightWindow = false;
        // The hook stands in for the modal loop, so its reads split the traffic into bytes sent
        // before the window and bytes sent while it is open.
        dialogs.onModal = [&](QDialog *window) {
            // Five bytes is the length of both "irm\r\n" and "ims\r\n".
            sentBefore = pty.read(5);
            watchdogRunning = timer2->isActive();
            const bool editor = qobject_cast<IrCodeWindow *>(window) != nullptr;
            const bool routing = qobject_cast<IrRoutingWindow *>(window) != nullptr;
            // The window must be the right type for the button and must be parented to the main
            // window.
            rightWindow = (button == QLatin1String("Command8") ? editor : routing) &&
                          window->parentWidget() == &w;
            window->show(); // as the modal loop would; opening sends nothing
            sentWhileOpen = pty.read(1, 200);
            window->close();
            return 0;
        };
        click(w, button);
        QCOMPARE(sentBefore, before);
        QCOMPARE(watchdogRunning, watchdog);
        QVERIFY(rightWindow);
        QCOMPARE(sentWhileOpen, QByteArray());
        // With an empty expectation, one byte is awaited briefly and must not come. Otherwise
        // exactly after.size() bytes are read with a longer wait, e.g. 5 for "iro\r\n", since that
        // line follows the modal call.
        QCOMPARE(pty.read(after.isEmpty() ? 1 : int(after.size()), after.isEmpty() ? 300 : 2000),
                 after);
        QVERIFY(dialogs.messages.empty());
    }
};

QTEST_MAIN(IrButtonsTest)
#include "test_ir_buttons.moc"
