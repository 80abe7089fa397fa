// The "Set IP" window on a real pseudo-terminal: the bytes "OK" sends for each
// choice, closing without sending, a closed port, and "Set IP " on the main window.

#include "core/texts.h"
#include "support/com_port_mapping.h"
#include "support/link_port.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"
#include "support/user_input.h"
#include "ui/main/main_window.h"
#include "ui/network/ip_box.h"
#include "ui/network/network_address_window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace ridadu;
using test::LinkPort;
using test::PtyPair;
using test::RecordingDialogs;

namespace {
// The address the tests type into ipBox1.
const QString Typed = QStringLiteral("192.168.1.20");

// Finds a child by object name, and returns null if none matches.
template <typename T> T *child(QWidget &w, const char *name)
{
    return w.findChild<T *>(QLatin1String(name));
}
void click(QWidget &w, const char *name)
{
    test::press(child<QAbstractButton>(w, name));
}
} // namespace

class SetIpTest : public QObject {
    Q_OBJECT
private slots:
    void okSendsTheNetworkAddressCommand_data()
    {
        // Each character clicks Option1 ('1') or Option2 ('2') in turn; for example, "212" picks
        // static, then automatic, then static again.
        QTest::addColumn<QString>("options"); // Option buttons clicked in turn
        QTest::addColumn<QString>("address"); // set after the first static choice
        QTest::addColumn<QByteArray>("sent");
        // The expected frames are compared whole, with exactly sent.size() bytes read from the
        // pseudo-terminal.
        const QByteArray automatic = QByteArray::fromHex("7B7B130101057D7D00000000");
        const QByteArray typed = QByteArray::fromHex("7B7B130500C0A80114857D7D");
        QTest::newRow("automatic") << ""
                                   << "" << automatic;
        QTest::newRow("static, untouched default")
            << "2"
            << "" << QByteArray::fromHex("7B7B13050000000001097D7D");
        QTest::newRow("static 192.168.1.20") << "2" << Typed << typed;
        // If automatic is chosen last, the typed address is ignored, and the same frame is sent as
        // with no typing.
        QTest::newRow("typed, then automatic ignores it") << "21" << Typed << automatic;
        // Going back to static keeps what was typed, so the typed-address frame is sent.
        QTest::newRow("automatic and back keeps the typed address") << "212" << Typed << typed;
    }
    void okSendsTheNetworkAddressCommand()
    {
        QFETCH(QString, options);
        QFETCH(QString, address);
        QFETCH(QByteArray, sent);
        PtyPair pty;
        LinkPort port;
        QVERIFY(port.open(pty.slavePath()));
        RecordingDialogs dialogs;
        NetworkAddressWindow w(port, nullptr);
        w.show();
        auto *ipBox1 = child<IpBox>(w, "ipBox1");
        bool typed = false;
        for (const QChar option : options) {
            click(w, option == u'1' ? "Option1" : "Option2");
            // The address is set only on the first static choice, and only in rows that give one.
            if (option == u'2' && !typed && !address.isEmpty()) {
                QVERIFY(ipBox1->setAddress(address));
                typed = true;
            }
        }
        const bool staticChosen = options.endsWith(u'2');
        // The address group Frame1 is visible only when the last choice is static.
        QCOMPARE(child<QGroupBox>(w, "Frame1")->isVisible(), staticChosen);

        // Command1 is OK: it sends the frame, shows no message, and closes the dialog as Accepted.
        click(w, "Command1");
        QCOMPARE(pty.read(sent.size()), sent);
        QVERIFY(dialogs.messages.empty());
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    void closingOtherwiseSendsNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("window closed") << "close";
    }
    void closingOtherwiseSendsNothing()
    {
        QFETCH(QString, how);
        PtyPair pty;
        LinkPort port;
        QVERIFY(port.open(pty.slavePath()));
        NetworkAddressWindow w(port, nullptr);
        w.show();
        click(w, "Option2");
        QVERIFY(child<IpBox>(w, "ipBox1")->setAddress(Typed));
        // Cancel (Command2), Escape and closing the window all end as Rejected, and nothing is
        // written even with an address typed.
        if (how == "Cancel")
            click(w, "Command2");
        else if (how == "Escape")
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.close();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        // Waits for a single byte and expects none.
        QCOMPARE(pty.read(1, 300), QByteArray());
    }

    void okWithClosedPortReportsAndStillCloses()
    {
        // The port is never opened, so OK can only report the failure.
        LinkPort port; // never opened
        RecordingDialogs dialogs;
        NetworkAddressWindow w(port, nullptr);
        w.show();
        click(w, "Option2");
        click(w, "Command1");
        // Exactly one message is shown, with fixed text and the title "ERROR", and the dialog
        // still hides.
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages[0].text, QString::fromUtf8("open serial port fail！ "));
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("ERROR"));
        QVERIFY(!w.isVisible());
    }

    void everyControlHasAName()
    {
        LinkPort port;
        NetworkAddressWindow w(port, nullptr);
        // Option2 is clicked before show(), so the address fields are part of the controls that
        // are checked.
        click(w, "Option2");
        w.show();
        QList<QWidget *> controls;
        for (auto *b : w.findChildren<QAbstractButton *>())
            controls << b;
        const auto fields = w.findChildren<QLineEdit *>();
        // Exactly four line edits are expected, and each one's accessible name must begin with "IP
        // address:".
        QCOMPARE(fields.size(), 4);
        for (auto *e : fields)
            controls << e;
        for (QWidget *c : controls) {
            const QString name = QAccessible::queryAccessibleInterface(c)->text(QAccessible::Name);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(c->objectName() + " has no name"));
            if (qobject_cast<QLineEdit *>(c))
                QVERIFY2(name.startsWith("IP address:"), qPrintable(name));
        }
    }

    void setIpButtonOpensTheWindowWithNoPortOpen()
    {
        QTemporaryDir dir;
        // COM1 is mapped to a missing device in a temporary directory, so the main window starts
        // with no port open.
        test::ComPortMapping com1(1, dir.filePath("missing"));
        RecordingDialogs dialogs;
        MainWindow w(dir.filePath("COMPORT"));
        QVERIFY(!w.portIsOpen());
        // Clears any messages from startup, so only the message from OK is counted.
        dialogs.messages.clear();
        NetworkAddressWindow *opened = nullptr;
        QWidget *owner = nullptr;
        // While modal, OK is pressed and the dialog's result is passed on. The dialog's parent is
        // recorded to show the main window owns it.
        dialogs.onModal = [&](QDialog *d) {
            opened = qobject_cast<NetworkAddressWindow *>(d);
            owner = d->parentWidget();
            click(*d, "Command1");
            return d->result();
        };
        test::press(child<QPushButton>(w, "Command4"));
        QVERIFY(opened);
        QCOMPARE(owner, &w); // the main window owns it and is the port it sends through
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages[0].text, texts::OpenPortFail);
        // Once closed, the dialog is no longer among the main window's children.
        QVERIFY(w.findChildren<NetworkAddressWindow *>().isEmpty()); // discarded once closed
    }
};

QTEST_MAIN(SetIpTest)
#include "test_set_ip.moc"
