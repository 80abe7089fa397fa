// The program on a switcher behind a serial device server: the simulator on a
// local TCP port as tcp://127.0.0.1:PORT. Connect, route, lamps, an EDID read,
// the server going away, and addresses that cannot work.

#include "core/host_lookup.h"
#include "core/serial_link.h"
#include "core/texts.h"
#include "core/texts_ports.h"
#include "support/com_port_mapping.h"
#include "support/main_window_probe.h"
#include "support/recording_dialogs.h"
#include "support/sim_process.h"
#include "support/user_input.h"
#include "ui/common/lamp_widget.h"
#include "ui/edid/edid_window.h"
#include "ui/main/main_window.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <thread>

using namespace ridadu;
using test::litLamps;
using test::RecordingDialogs;
using test::SimProcess;

namespace {
// switcher.lan is this machine, told at once or after a name server gave up.
QHostInfo localSwitcher()
{
    QHostInfo info;
    info.setAddresses({QHostAddress(QHostAddress::LocalHost)});
    return info;
}
QHostInfo answersAtOnce(const QString &)
{
    return localSwitcher();
}
QHostInfo answersAfterTenSeconds(const QString &)
{
    // Sleeping 10 s stands for a name server that never answers within the connect limit.
    std::this_thread::sleep_for(std::chrono::seconds(10));
    return localSwitcher();
}
} // namespace

// Each test's COMPORT file sits in the class's temporary directory, and init clears all COM port
// mappings before every test so that none is left over from the test before.
class TcpWithSimulatorTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString comport() const { return dir.filePath("COMPORT"); }
    QPushButton *connectButton(MainWindow &w) { return w.findChild<QPushButton *>("Command7"); }

private slots:
    void init() { test::ComPortMapping::clearAll(); }

    void routeLampsAndEdidOverTcp()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--tcp", "0"}));
        QVERIFY(sim.devicePath().startsWith("tcp://127.0.0.1:"));
        test::ComPortMapping com1(1, sim.devicePath());
        RecordingDialogs dialogs;
        MainWindow w(comport());
        QVERIFY(w.portIsOpen());
        // All eight lamps lit in order shows that the status reply reached the window over TCP.
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(w), QStringLiteral("12345678"), 3000);
        QVERIFY(sim.log().contains("<- 7B 7B 12 01 00 03 7D 7D"));

        QTest::mouseClick(test::gridButton(w, 35), Qt::LeftButton); // output 3, input 5
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(w), QStringLiteral("12545678"), 3000);
        QVERIFY(sim.log().contains("<- 7B 7B 01 02 04 04 FB 7D 7D"));

        // The hook waits for Timer2 to stop, which it treats as the switcher acknowledging EDID
        // mode, then presses the read button and waits up to 10 s for the success text.
        auto *watchdog = w.findChild<QTimer *>("Timer2");
        QString readStatus;
        dialogs.onModal = [&](QDialog *d) {
            auto *edid = qobject_cast<EdidWindow *>(d);
            if (!QTest::qWaitFor([&] { return !watchdog->isActive(); }, 3000))
                qWarning("EDID mode not acknowledged");
            test::press(edid->findChild<QPushButton *>("ReadEDIDBtn"));
            if (!QTest::qWaitFor([&] { return edid->statusText() == "Read EDID OK!"; }, 10000))
                qWarning("no EDID read back");
            readStatus = edid->statusText();
            return 0;
        };
        test::press(w.findChild<QPushButton *>("Command9"));
        // The hook is cleared so later dialogs are no longer driven by it.
        dialogs.onModal = nullptr;
        QCOMPARE(readStatus, QStringLiteral("Read EDID OK!"));
        QVERIFY(dialogs.messages.empty());

        QVERIFY(sim.stop()); // the server goes away
        QTRY_VERIFY_WITH_TIMEOUT(!w.portIsOpen(), 3000);
        // The extra 500 ms gives a second message time to appear, so the count checks that the
        // loss is reported exactly once.
        QTest::qWait(500);
        QCOMPARE(dialogs.messages.size(), 1u);
        QVERIFY2(dialogs.messages[0].text.contains("was lost: " + texts::ServerClosedConnection) &&
                     dialogs.messages[0].text.contains(sim.devicePath()) &&
                     dialogs.messages[0].text.contains(texts::ServerLostHint),
                 qPrintable(dialogs.messages[0].text));
        QCOMPARE(connectButton(w)->text(), texts::Connect);
        // Shape16 must be lit once the connection is lost.
        QVERIFY(w.findChild<LampWidget *>("Shape16")->isLit());
    }

    void nameLookupCountsTowardsTheConnectLimit_data()
    {
        QTest::addColumn<bool>("silentNameServer");
        QTest::newRow("name found") << false;
        QTest::newRow("name server that never answers") << true;
    }
    void nameLookupCountsTowardsTheConnectLimit()
    {
        QFETCH(bool, silentNameServer);
        SimProcess sim;
        QVERIFY(sim.start({"--tcp", "0"}));
        const QString address =
            QString(sim.devicePath())
                .replace(QStringLiteral("127.0.0.1"), QStringLiteral("switcher.lan"));
        test::ComPortMapping com1(1, address);
        // The resolver is replaced only for the window's opening and cleared right after
        // construction returns.
        setHostResolver(silentNameServer ? answersAfterTenSeconds : answersAtOnce);
        RecordingDialogs dialogs;
        QElapsedTimer opening;
        opening.start();
        MainWindow w(comport()); // opens the port
        const qint64 frozenMs = opening.elapsed();
        setHostResolver(nullptr);
        QCOMPARE(w.portIsOpen(), !silentNameServer);
        if (silentNameServer) {
            // Construction must return within the connect limit plus one second even though the
            // lookup alone takes 10 s, so the time spent on the name counts towards the limit.
            QVERIFY2(frozenMs < SerialLink::ConnectTimeoutMs + 1000,
                     qPrintable(QString::number(frozenMs)));
            QCOMPARE(dialogs.messages.size(), 1u);
            QVERIFY2(dialogs.messages[0].detail.contains(texts::TcpConnectTimedOut.arg(3)),
                     qPrintable(dialogs.messages[0].detail));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(litLamps(w), QStringLiteral("12345678"), 3000);
        }
    }

    void addressesThatCannotWork_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("reason");
        QTest::newRow("malformed") << "tcp://127.0.0.1"
                                   << "has no :PORT";
        QTest::newRow("port 0") << "tcp://127.0.0.1:0"
                                << "not a number from 1 to 65535";
        QTest::newRow("port too high") << "tcp://127.0.0.1:70000"
                                       << "not a number from 1 to 65535";
        QTest::newRow("unknown host") << "tcp://no-such-host.invalid:4001"
                                      << "";
        // The empty address is replaced in the test by a local port nobody listens on. The unknown
        // host row's empty reason matches any detail, so only the address is checked there.
        QTest::newRow("refused") << ""
                                 << "refused";
    }
    void addressesThatCannotWork()
    {
        QFETCH(QString, address);
        QFETCH(QString, reason);
        if (address.isEmpty()) {
            // The server is destroyed at the end of the if block, so the port it had is free with
            // nobody listening by the time the window connects.
            QTcpServer closed; // a port that was free a moment ago, nobody listening
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            address = QStringLiteral("tcp://127.0.0.1:%1").arg(closed.serverPort());
        }
        test::ComPortMapping com1(1, address);
        RecordingDialogs dialogs;
        MainWindow w(comport());
        QVERIFY(!w.portIsOpen());
        QCOMPARE(dialogs.messages.size(), 1u);
        QCOMPARE(dialogs.messages[0].text, texts::OpenPortFail);
        const QString detail = dialogs.messages[0].detail;
        // The reason is matched case-insensitively, so "Refused" at the start of a sentence still
        // counts.
        QVERIFY2(detail.contains(address) && detail.contains(reason, Qt::CaseInsensitive),
                 qPrintable(detail));
        QCOMPARE(connectButton(w)->text(), texts::Connect);
    }
};

QTEST_MAIN(TcpWithSimulatorTest)
#include "test_tcp_with_simulator.moc"
