// The Ports window, driven by a user's hand: it lists the devices (a test's
// own list) with their numbers, gives a device a free number, clears one,
// gives a number a serial server, refuses what cannot be, follows devices as
// they come and go, and keeps the reconnect setting. The button beside Com
// Select opens it.

#include "core/port_table.h"
#include "core/system_ports.h"
#include "core/texts.h"
#include "session/keep_in_step.h"
#include "support/listed_devices.h"
#include "support/recording_dialogs.h"
#include "support/user_input.h"
#include "support/window_rig.h"
#include "ui/tools/ports_window.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace ridadu;
using test::ListedPorts;
using test::RecordingDialogs;

namespace {

// Members are built in declaration order (dialogs, ports, reconnect, window), so the window's
// initializer can rely on ports.table and reconnect. The constructor body then plugs the devices
// and shows the window.
struct WindowOnList {
    WindowOnList(const QStringList &devices)
    {
        // Judging by the later checks, an entry written as "path>name" lists the device and also
        // gives it a /dev/serial/by-id name, which appears in column 2.
        ports.plug(devices);
        window.show();
    }
    QTableWidget *table() { return window.findChild<QTableWidget *>("PortsTable"); }
    // "COMn path" for each row, in order.
    QStringList rows()
    {
        QStringList shown;
        for (int r = 0; r < table()->rowCount(); ++r)
            shown << (table()->item(r, 0)->text() + u' ' + table()->item(r, 1)->text()).trimmed();
        return shown;
    }
    // Clicks the centre of the matching cell in the viewport, the way a user would select a row.
    void select(const QString &path)
    {
        const auto items = table()->findItems(path, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {},
                          table()->visualItemRect(items.first()).center());
    }
    // Ctrl+A selects the current value, so the typed digits replace it instead of being appended.
    void typeNumber(int number)
    {
        auto *box = window.findChild<QSpinBox *>("PortNumber");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::number(number));
    }
    void press(const char *name) { test::press(window.findChild<QPushButton *>(name)); }

    RecordingDialogs dialogs;
    ListedPorts ports;
    bool reconnect = true;
    // The window is given a callback that stores the AutoReconnect state, which the reconnect test
    // then reads.
    PortsWindow window{ports.table, [this](bool on) { reconnect = on; }};
};

} // namespace

class PortsWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Numbers follow the listing order (COM1, then COM2); refresh() is called because manufacturer
    // and serial number were edited after plugging.
    void listsDevicesAndMovesANumber()
    {
        WindowOnList w({"/dev/ttyUSB0>usb-FTDI_A1", "/dev/ttyS0"});
        w.ports.devices.list[0].manufacturer = "FTDI";
        w.ports.devices.list[0].serialNumber = "A1";
        w.window.refresh();
        QCOMPARE(w.rows(), QStringList({"COM1 /dev/ttyUSB0", "COM2 /dev/ttyS0"}));
        QCOMPARE(w.table()->item(0, 2)->text(), "usb-FTDI_A1");
        QCOMPARE(w.table()->item(0, 4)->text(), "FTDI");
        QCOMPARE(w.table()->item(0, 5)->text(), "A1");

        w.select("/dev/ttyUSB0");
        // Clearing the number moves the device to the end of the list, with no number in front of
        // it.
        w.press("ClearNumber");
        QCOMPARE(w.rows(), QStringList({"COM2 /dev/ttyS0", "/dev/ttyUSB0"}));
        w.select("/dev/ttyUSB0");
        w.typeNumber(7);
        // The device gets COM7. The setting saved is the /dev/serial/by-id path rather than
        // /dev/ttyUSB0, and COM1 is released.
        w.press("GiveNumber");
        QCOMPARE(w.rows(), QStringList({"COM2 /dev/ttyS0", "COM7 /dev/ttyUSB0"}));
        QCOMPARE(w.ports.settings.value("ports/COM7").toString(), "/dev/serial/by-id/usb-FTDI_A1");
        QCOMPARE(w.ports.table.resolve(1), "/dev/ttyS0"); // COM1 is free again
        QVERIFY(w.dialogs.messages.empty());
    }

    // Nothing is selected here: the typed number and address alone create a row, which is appended
    // after the listed device.
    void givesANumberASerialServer()
    {
        WindowOnList w({"/dev/ttyUSB0>a"});
        w.typeNumber(3);
        QTest::keyClicks(w.window.findChild<QLineEdit *>("ServerAddress"), "tcp://rack:4001");
        w.press("GiveAddress");
        QCOMPARE(w.rows(), QStringList({"COM1 /dev/ttyUSB0", "COM3 tcp://rack:4001"}));
        QCOMPARE(w.table()->item(1, 3)->text(), texts::NetworkServer);
        // Columns 3 and 6 of a server row show NetworkServer and "your choice".
        QCOMPARE(w.table()->item(1, 6)->text(), "your choice");
        QCOMPARE(w.ports.table.resolve(3), "tcp://rack:4001");
        // The columns still fill the table's width.
        QCOMPARE(w.table()->horizontalHeader()->length(), w.table()->viewport()->width());
    }

    void refusesWhatCannotBe_data()
    {
        // Each row runs against COM1 = a, COM2 = b and COM3 = the server, performs one refused
        // action, and expects one message and an unchanged table.
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        // COM1 holds a, COM2 holds b, COM3 the server.
        QTest::newRow("a device already numbered")
            << "tcp://rack:4001" << 4 << ""
            << "tcp://rack:4001 is already COM3. Clear COM3 first.";
        QTest::newRow("a number already held")
            << "/dev/ttyUSB0" << 2 << ""
            << "COM2 already holds /dev/serial/by-id/b. Clear COM2 first.";
        QTest::newRow("the same server twice")
            << "" << 5 << "tcp://rack:4001"
            << "tcp://rack:4001 is already COM3. Clear COM3 first.";
        // The port 99999 is outside 1–65535, so the address is refused before any number is given.
        QTest::newRow("a port out of range")
            << "" << 5 << "tcp://rack:99999"
            << "the port \"99999\" is not a number from 1 to 65535";
        // GiveNumber with no row selected is refused with NothingSelected.
        QTest::newRow("nothing selected") << "" << 5 << "" << texts::NothingSelected;
    }
    void refusesWhatCannotBe()
    {
        QFETCH(QString, selected);
        QFETCH(int, number);
        QFETCH(QString, address);
        QFETCH(QString, message);
        WindowOnList w({"/dev/ttyUSB0>a", "/dev/ttyUSB1>b"});
        // assign() returns a result whose ok member reports success; the setup has to succeed, or
        // the rows would test the wrong starting table.
        QVERIFY(w.ports.table.assign(3, "tcp://rack:4001").ok);
        w.window.refresh();
        const QStringList before = w.rows();
        if (!selected.isEmpty())
            w.select(selected);
        w.typeNumber(number);
        if (address.isEmpty()) {
            w.press("GiveNumber");
        } else {
            QTest::keyClicks(w.window.findChild<QLineEdit *>("ServerAddress"), address);
            w.press("GiveAddress");
        }
        // contains() is used instead of equality, so the message may carry more text around the
        // expected part.
        QCOMPARE(w.dialogs.messages.size(), 1u);
        QVERIFY2(w.dialogs.messages[0].text.contains(message),
                 qPrintable(w.dialogs.messages[0].text));
        QCOMPARE(w.rows(), before);
    }

    void followsDevicesAsTheyComeAndGo()
    {
        WindowOnList w({"/dev/ttyUSB0>a"});
        w.select("/dev/ttyUSB0");
        w.ports.devices.list.append(test::deviceFrom("/dev/ttyACM0"));
        // A newly plugged device takes the next free number, COM2, and refresh() keeps the user's
        // selection.
        w.window.refresh();
        QCOMPARE(w.rows(), QStringList({"COM1 /dev/ttyUSB0", "COM2 /dev/ttyACM0"}));
        QVERIFY(w.table()->item(0, 0)->isSelected()); // the user's selection stays
        w.ports.devices.list.removeFirst();
        // After the device is unplugged its row stays, holding COM1 under its by-id path and shown
        // as NotPresent in column 3.
        w.window.refresh();
        QCOMPARE(w.rows(), QStringList({"COM1 /dev/serial/by-id/a", "COM2 /dev/ttyACM0"}));
        QCOMPARE(w.table()->item(0, 3)->text(), texts::NotPresent);
    }

    void reconnectSettingIsKept()
    {
        WindowOnList w({});
        auto *box = w.window.findChild<QCheckBox *>("AutoReconnect");
        // Reconnecting starts on. One click turns it off, which reaches both the callback and the
        // port table.
        QVERIFY(box->isChecked());
        test::press(box);
        QVERIFY(!w.reconnect);
        QVERIFY(!w.ports.table.autoReconnect());
        // A second window on the same table, with an empty callback, opens unchecked, so the state
        // is kept in the table.
        PortsWindow again(w.ports.table, {});
        QVERIFY(!again.findChild<QCheckBox *>("AutoReconnect")->isChecked());
    }

    // Off until the user turns it on; the window's session asks from then on,
    // at the interval typed.
    void keepInStepSettingReachesTheSession()
    {
        test::WindowRig rig;
        // An interval of 0 is how the session reports keep-in-step as off before the user turns it
        // on.
        QCOMPARE(rig.window().keepInStep().intervalSeconds(), 0);
        bool checkedAtOpen = true;
        int secondsAtOpen = 0;
        // onModal runs while the button press is still in progress. It records the state at open,
        // ticks the box, types 3, and returns 0 as the dialog's result.
        rig.dialogs.onModal = [&](QDialog *d) {
            auto *box = d->findChild<QCheckBox *>("KeepInStep");
            auto *seconds = d->findChild<QSpinBox *>("KeepInStepSeconds");
            checkedAtOpen = box->isChecked();
            secondsAtOpen = seconds->value();
            test::press(box);
            seconds->setFocus();
            QTest::keyClick(seconds, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(seconds, "3");
            return 0;
        };
        test::press(rig.window().findChild<QToolButton *>("PortsButton"));
        QVERIFY(!checkedAtOpen);
        // The seconds box opens at the table's default, even though the feature is off.
        QCOMPARE(secondsAtOpen, PortTable::DefaultKeepInStepSeconds);
        QCOMPARE(rig.window().keepInStep().intervalSeconds(), 3);
        SystemPorts ports; // as the next run expects to find it
        // Turning the feature off and restoring the default seconds puts the stored values back.
        ports.table().setKeepInStep(false);
        ports.table().setKeepInStepSeconds(PortTable::DefaultKeepInStepSeconds);
    }

    // It lists the port the window has open (here a pseudo-terminal the
    // system lists no device for) as in use, numbered by the environment.
    void buttonBesideComSelectOpensIt()
    {
        test::WindowRig rig;
        QStringList openRow;
        rig.dialogs.onModal = [&](QDialog *d) {
            auto *table = d->findChild<QTableWidget *>("PortsTable");
            // The table is checked for null inside the loop condition. Every column of the row
            // whose path is the pseudo-terminal is collected, giving seven cells.
            for (int r = 0; table && r < table->rowCount(); ++r)
                if (table->item(r, 1)->text() == rig.pty.slavePath())
                    for (int c = 0; c < table->columnCount(); ++c)
                        openRow << table->item(r, c)->text();
            return 0;
        };
        test::press(rig.window().findChild<QToolButton *>("PortsButton"));
        // Column 6 names the environment variable RIDADU_COM1 as the source of the number, and
        // column 3 says the port is in use.
        QCOMPARE(openRow, (QStringList{"COM1", rig.pty.slavePath(), "", "in use by this program",
                                       "", "", "environment (RIDADU_COM1)"}));
    }

    // The Ports window makes way, so the Sharing window is not held by it.
    void sharingButtonOpensTheSharingWindow()
    {
        test::WindowRig rig;
        // ShowSharing is pressed inside the modal, and the dialog's own result is returned so the
        // rig sees how it ended.
        rig.dialogs.onModal = [&](QDialog *d) {
            test::press(d->findChild<QPushButton *>("ShowSharing"));
            return d->result();
        };
        test::press(rig.window().findChild<QToolButton *>("PortsButton"));
        // After the Ports window returns, the Sharing window is a visible child of the main
        // window.
        auto *sharing = rig.window().findChild<QWidget *>("SharingWindow");
        QVERIFY(sharing);
        QVERIFY(sharing->isVisible());
    }
};

QTEST_MAIN(PortsWindowTest)
#include "test_ports_window.moc"
