// The hidden "Setting" button of the main window: its guard, and "stm" before
// and "sto" after the settings window, on a real pseudo-terminal.

#include "core/texts.h"
#include "support/com_port_mapping.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"
#include "support/user_input.h"
#include "support/window_rig.h"
#include "ui/main/main_window.h"
#include "ui/settings/settings_window.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ridadu;
using test::PtyPair;
using test::RecordingDialogs;

namespace {
// The frame the window sends when it connects at start-up. Each test compares the first bytes read
// from the pty with it, so later reads start after that frame.
const QByteArray ConnectBytes = QByteArray::fromHex("7B7B120100037D7D");
} // namespace

class SettingButtonTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void hiddenAndGuardedWhenThePortIsClosed()
    {
        test::WindowRig rig;
        auto [pty, dialogs, w] = rig.parts();
        w.show();
        // startUpCheck returns what the rig read at start-up. Comparing it with ConnectBytes
        // checks the connect frame and also clears it off the pty before the buttons are pressed.
        QCOMPARE(rig.startUpCheck(), ConnectBytes);
        auto *button = w.findChild<QPushButton *>("Command5");
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Setting"));
        // The button exists with its caption but is never shown, so only a press made in code, as
        // done below, can reach its slot.
        QVERIFY(!button->isVisible());

        // Disconnecting first sends the Setting press down its closed-port branch.
        test::press(w.findChild<QPushButton *>("Command7")); // Disconnect
        QVERIFY(!w.portIsOpen());
        int opened = 0;
        // The hook counts every modal dialog that would run. If it stays at zero, the settings
        // window was never opened; the only dialog is the recorded warning.
        dialogs.onModal = [&](QDialog *) { return ++opened, 0; };
        test::press(w.findChild<QPushButton *>("Command5"));
        QCOMPARE(opened, 0);
        QCOMPARE(dialogs.messages.size(), 1u);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Com port is not open! "));
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("Warning"));
        // An empty read shows that the guarded press put nothing on the wire.
        QCOMPARE(pty.read(1, 300), QByteArray());
    }

    void modeLinesAroundTheWindow()
    {
        test::WindowRig rig;
        auto [pty, dialogs, w] = rig.parts();
        QCOMPARE(rig.startUpCheck(), ConnectBytes);
        // Stopping Timer2 here gives the isActive check in the hook its meaning: it can only be
        // true if pressing Setting starts the timer again before the modal opens.
        w.findChild<QTimer *>("Timer2")->stop();

        QByteArray beforeShow, onShow;
        bool watchdogRunning = false;
        bool ownedByMain = false;
        // The hook runs where the modal loop would. Reads taken before and after the explicit show
        // split "stm" (sent by the press) from "sts" (sent by the window on showing).
        dialogs.onModal = [&](QDialog *window) {
            beforeShow = pty.read(5);
            watchdogRunning = w.findChild<QTimer *>("Timer2")->isActive();
            ownedByMain = qobject_cast<SettingsWindow *>(window) && window->parentWidget() == &w;
            window->show(); // as the modal loop would
            onShow = pty.read(5);
            window->close();
            return 0;
        };
        test::press(w.findChild<QPushButton *>("Command5"));
        QCOMPARE(beforeShow, QByteArray("stm\r\n"));
        QVERIFY(watchdogRunning);
        QVERIFY(ownedByMain);
        QCOMPARE(onShow, QByteArray("sts\r\n"));
        // "sto" is read only after the hook returns, so it is sent once the modal has ended.
        QCOMPARE(pty.read(5), QByteArray("sto\r\n"));
        QVERIFY(dialogs.messages.empty());
    }

    void factoryResetThenSto()
    {
        test::WindowRig rig;
        auto [pty, dialogs, w] = rig.parts();
        QCOMPARE(rig.startUpCheck(), ConnectBytes);
        w.findChild<QTimer *>("Timer2")->stop();

        QByteArray duringMessage;
        // Reading inside the message hook shows that "rst" was already sent when the restart
        // message came up.
        dialogs.onMessage = [&](const test::RecordedMessage &) { duringMessage = pty.read(5); };
        bool closed = false;
        QByteArray opening;
        dialogs.onModal = [&](QDialog *window) {
            window->show();
            opening = pty.read(10);
            test::press(window->findChild<QPushButton *>("FRstBtn"));
            // Checked inside the hook, before the press on Setting returns: the reset button
            // closes the window itself.
            closed = !window->isVisible();
            return 0;
        };
        test::press(w.findChild<QPushButton *>("Command5"));
        QCOMPARE(opening, QByteArray("stm\r\nsts\r\n"));
        QCOMPARE(duringMessage, QByteArray("rst\r\n"));
        QVERIFY(closed);
        QCOMPARE(pty.read(5), QByteArray("sto\r\n"));
        QCOMPARE(dialogs.messages.size(), 1u);
        QCOMPARE(
            dialogs.messages[0].text,
            QStringLiteral("Only when you restart the device, and the change to be effective"));
    }
};

QTEST_MAIN(SettingButtonTest)
#include "test_setting_button.moc"
