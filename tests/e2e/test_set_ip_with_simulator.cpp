// "Set IP " against the switcher simulator: the static address command reaches it
// whole and is not echoed in the Send(Hex) box.

#include "support/com_port_mapping.h"
#include "support/recording_dialogs.h"
#include "support/sim_process.h"
#include "support/user_input.h"
#include "ui/main/main_window.h"
#include "ui/network/ip_box.h"
#include "ui/network/network_address_window.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace ridadu;
using test::RecordingDialogs;
using test::SimProcess;

// Starts the simulator behind a symlink mapped as COM1, opens the main window on that port, then
// drives the network address dialog through the recording hook rather than by hand.
class SetIpWithSimulatorTest : public QObject {
    Q_OBJECT
private slots:
    void simulatorReceivesTheStaticAddress()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath("com");
        SimProcess sim;
        QVERIFY(sim.start({"--link", link}));
        test::ComPortMapping com1(1, link);
        RecordingDialogs dialogs;
        // The window takes its port settings from a COMPORT path inside the temporary directory,
        // so nothing outside the test is read or written; the port must already be open when
        // construction returns.
        MainWindow w(dir.filePath("COMPORT"));
        QVERIFY(w.portIsOpen());
        // Waiting for the simulator to log the startup connection check makes sure the window's
        // opening exchange is over before the dialog sends anything.
        QVERIFY(sim.waitForLog("7B 7B 12 01 00 03 7D 7D"));

        bool shown = false;
        // The hook runs in place of the dialog's modal loop and its return value stands in for the
        // dialog's result. If the address box refuses the text, the dialog is rejected and
        // Command1 is never pressed, so the later log wait fails instead of sending a wrong
        // command.
        dialogs.onModal = [&](QDialog *d) {
            shown = qobject_cast<NetworkAddressWindow *>(d) != nullptr;
            test::press(d->findChild<QAbstractButton *>("Option2"));
            if (!d->findChild<IpBox *>("ipBox1")->setAddress("192.168.1.20"))
                return int(QDialog::Rejected);
            test::press(d->findChild<QAbstractButton *>("Command1"));
            return d->result();
        };
        test::press(w.findChild<QAbstractButton *>("Command4"));
        QVERIFY(shown);
        QVERIFY(sim.waitForLog("<- 7B 7B 13 05 00 C0 A8 01 14 85 7D 7D"));
        QVERIFY(dialogs.messages.empty());
        // The frame must reach the simulator whole, yet nothing starting with its first three
        // bytes may show in the Send(Hex) box.
        QVERIFY(!w.findChild<QPlainTextEdit *>("Text2")->toPlainText().contains("7B 7B 13"));
        QVERIFY(sim.stop());
    }
};

QTEST_MAIN(SetIpWithSimulatorTest)
#include "test_set_ip_with_simulator.moc"
