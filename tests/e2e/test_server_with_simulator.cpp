// ridadu-server as a program, on the simulator: a Videohub panel routes and
// sees the switcher's answer, ridadu-ctl hands its command to the server, a
// program refused the port is told that the server holds it, the server ends
// cleanly on SIGTERM, and it keeps the line through a pulled adapter and a
// serial server that goes away and comes back.

#include "core/serial_link.h"
#include "support/server_process.h"
#include "support/sim_process.h"
#include "support/videohub_client.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace ridadu;
using test::ServerProcess;
using test::SimProcess;
using test::VideohubClient;

namespace {
const QByteArray PowerOnRouting =
    "VIDEO OUTPUT ROUTING:\n0 0\n1 1\n2 2\n3 3\n4 4\n5 5\n6 6\n7 7\n\n";
const QByteArray DeviceGone = "VIDEOHUB DEVICE:\nDevice present: false\n\n";
} // namespace

class ServerWithSimulatorTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString link() const { return dir.filePath("com"); }
    QString socketPath() const { return dir.filePath("control"); }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RIDADU_CONTROL_SOCKET"), socketPath());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath("config"));
        return env;
    }
    // A config file of its own, so no file of the machine's is read.
    QString config(const QByteArray &text) const
    {
        QFile file(dir.filePath("server.conf"));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(text);
        return file.fileName();
    }

private slots:
    void videohubPanelRoutesThroughTheServer()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--link", link()}));
        const quint16 port = ServerProcess::freePort();
        ServerProcess server;
        const QString conf = config("name = Hall A\nvideohub = " + QByteArray::number(port) + "\n");
        QVERIFY(server.start({"--port", link(), "--config", conf}, environment()));
        QVERIFY2(server.waitForLog(QStringLiteral(": open")), qPrintable(server.log()));

        VideohubClient panel;
        QVERIFY(QTest::qWaitFor([&] { return panel.connectTo(port); }, 5000));
        const QByteArray prelude = panel.takePrelude();
        QVERIFY(prelude.contains("Friendly name: Hall A\n"));
        // The answer to the connection check may still be on its way.
        QVERIFY(prelude.contains(PowerOnRouting) || panel.takeUntil(PowerOnRouting).size() > 0);

        panel.write("VIDEO OUTPUT ROUTING:\n2 4\n\n");
        QCOMPARE(panel.takeUntil("\n\n"), QByteArray("ACK\n\n"));
        QCOMPARE(panel.takeUntil("\n\n"), QByteArray("VIDEO OUTPUT ROUTING:\n2 4\n\n"));
        QVERIFY(sim.log().contains("<- 7B 7B 01 02 04 04 FB 7D 7D"));

        QCOMPARE(server.terminate(), 0);
        QVERIFY(panel.waitForDrop());
        QVERIFY(server.log().contains(QStringLiteral(": closed")));
    }

    void ctlHandsItsCommandToTheServer()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--link", link()}));
        ServerProcess server;
        QVERIFY(server.start({"--port", link(), "--config", config("")}, environment()));
        QVERIFY(server.waitForLog(QStringLiteral(": open")));
        // Its answer has arrived and its frame is closed: a route's echo right
        // behind it would run into one burst with it.
        QVERIFY(sim.waitForLog(QStringLiteral("-> 7B 7B 11 08")));
        QTest::qWait(200);

        QProcess ctl;
        ctl.setProcessEnvironment(environment());
        ctl.start(QStringLiteral(RIDADU_CTL_PATH), {"--port", link(), "route", "2", "4"});
        QVERIFY(QTest::qWaitFor([&] { return ctl.state() == QProcess::NotRunning; }, 20000));
        QVERIFY2(ctl.exitCode() == 0, ctl.readAllStandardError().constData());
        // Only the server holds the port: the command went through it.
        QVERIFY(sim.log().contains("<- 7B 7B 01 02 01 08 FC 7D 7D"));
        QCOMPARE(server.terminate(), 0);
    }

    // A ridadu-ctl that cannot hand over (another control socket) is told who
    // holds the port, and the window's open finds the same holder.
    void busyPortNamesItsHolder()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--link", link()}));
        ServerProcess server;
        QVERIFY(server.start({"--port", link(), "--config", config("")}, environment()));
        QVERIFY(server.waitForLog(QStringLiteral(": open")));
        const QString holder =
            QStringLiteral("ridadu-server (process %1) holds this port").arg(server.processId());

        QProcessEnvironment elsewhere = environment();
        elsewhere.insert(QStringLiteral("RIDADU_CONTROL_SOCKET"), dir.filePath("no-server"));
        QProcess ctl;
        ctl.setProcessEnvironment(elsewhere);
        ctl.start(QStringLiteral(RIDADU_CTL_PATH), {"--port", link(), "route", "2", "4"});
        QVERIFY(ctl.waitForFinished(20000));
        QVERIFY(ctl.exitCode() != 0);
        const QString printed = QString::fromUtf8(ctl.readAllStandardError());
        QVERIFY2(printed.contains(holder), qPrintable(printed));
        QVERIFY(printed.contains(QStringLiteral("ridadu-ctl commands reach the switcher")));

        SerialLink window;
        const OpenResult opened = window.openDevice(link());
        QVERIFY(opened.busy);
        QVERIFY(opened.holder);
        QCOMPARE(opened.holder->processId, server.processId());
        QCOMPARE(opened.holder->program, QStringLiteral("ridadu-server"));
        QVERIFY(!sim.log().contains("<- 7B 7B 01 02 01 08"));
        QCOMPARE(server.terminate(), 0);
    }

    void pulledAdapterAndItsReturn()
    {
        auto sim = std::make_unique<SimProcess>();
        QVERIFY(sim->start({"--link", link()}));
        const quint16 port = ServerProcess::freePort();
        ServerProcess server;
        QVERIFY(server.start(
            {"--port", link(), "--videohub", QString::number(port), "--config", config("")},
            environment()));
        QVERIFY(server.waitForLog(QStringLiteral(": open")));
        VideohubClient panel;
        QVERIFY(QTest::qWaitFor([&] { return panel.connectTo(port); }, 5000));
        QVERIFY(!panel.takePrelude().isEmpty());

        QVERIFY(sim->stop());
        sim.reset();
        QVERIFY(panel.takeUntil(DeviceGone).endsWith(DeviceGone));
        QVERIFY2(server.waitForLog(QStringLiteral("connection lost")), qPrintable(server.log()));

        sim = std::make_unique<SimProcess>();
        QVERIFY(sim->start({"--link", link()}));
        QVERIFY(panel.takeUntil("Device present: true\n", 10000).size() > 0);
        QVERIFY2(panel.takeUntil(PowerOnRouting, 10000).size() > 0, qPrintable(server.log()));
        QCOMPARE(server.countInLog(QStringLiteral(": open")), 2);
        QCOMPARE(server.terminate(), 0);
    }

    void serialServerGoneAndBack()
    {
        auto sim = std::make_unique<SimProcess>();
        QVERIFY(sim->start({"--tcp", "0"}));
        const QString address = sim->devicePath();
        const QString tcpPort = address.section(u':', -1);
        ServerProcess server;
        QVERIFY(server.start({"--port", address, "--config", config("")}, environment()));
        QVERIFY(server.waitForLog(QStringLiteral(": open")));

        QVERIFY(sim->stop());
        sim.reset();
        QVERIFY2(server.waitForLog(QStringLiteral("trying again in 1 s")),
                 qPrintable(server.log()));
        // Tries again with a longer wait each time while it is away.
        QVERIFY2(server.waitForLog(QStringLiteral("trying again in 2 s"), 4000),
                 qPrintable(server.log()));

        sim = std::make_unique<SimProcess>();
        QVERIFY(sim->start({"--tcp", tcpPort}));
        QVERIFY2(QTest::qWaitFor([&] { return server.countInLog(QStringLiteral(": open")) == 2; },
                                 10000),
                 qPrintable(server.log()));
        QVERIFY(sim->waitForLog(QStringLiteral("<- 7B 7B 12 01 00 03 7D 7D")));
        QCOMPARE(server.terminate(), 0);
    }

    // Switched off when the server starts: it asks again, more slowly each time.
    void silentSwitcherIsAskedAgain()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--link", link(), "--silent"}));
        ServerProcess server;
        QVERIFY(server.start({"--port", link(), "--config", config("")}, environment()));
        QVERIFY2(server.waitForLog(QStringLiteral("does not answer; trying again in 1 s"), 10000),
                 qPrintable(server.log()));
        QVERIFY2(server.waitForLog(QStringLiteral("does not answer; trying again in 2 s"), 10000),
                 qPrintable(server.log()));
        QCOMPARE(sim.log().count(QStringLiteral("<- 7B 7B 12 01 00 03 7D 7D")), 2);
        QCOMPARE(server.terminate(), 0);
    }

    // A change made at the switcher's front panel reaches a panel once the
    // quiet line has been asked, and the traffic log says where it came from;
    // a route an output did not take is told in the journal.
    void liveRoomChangesAreTold()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--link", link(), "--front-panel", "--stuck-outputs", "3"}));
        const quint16 port = ServerProcess::freePort();
        ServerProcess server;
        const QString log = dir.filePath("traffic.log");
        QVERIFY(server.start({"--port", link(), "--config", config(""), "--videohub",
                              QString::number(port), "--keep-in-step", "1", "--log", log},
                             environment()));
        VideohubClient panel;
        QVERIFY(QTest::qWaitFor([&] { return panel.connectTo(port); }, 5000));
        QVERIFY(panel.takeUntil(PowerOnRouting, 5000).size() > 0);

        QVERIFY(sim.type("route 4 2"));
        QVERIFY(panel.takeUntil("VIDEO OUTPUT ROUTING:\n0 0\n1 3\n", 5000).size() > 0);
        QVERIFY(QTest::qWaitFor(
            [&] {
                QFile written(log);
                return written.open(QIODevice::ReadOnly) &&
                       written.readAll().contains("changed at the switcher: input 4 → output 2");
            },
            3000));

        panel.write("VIDEO OUTPUT ROUTING:\n2 5\n\n");
        QVERIFY2(server.waitForLog(QStringLiteral("Output 3 stayed on input 3"), 5000),
                 qPrintable(server.log()));
        QCOMPARE(server.terminate(), 0);
    }

    void badOptionsAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("videohub port")
            << QStringList{"--videohub", "99999"} << "--videohub: '99999' is not [ADDRESS:]PORT";
        QTest::newRow("videohub address")
            << QStringList{"--videohub", "hall:9990"} << "'hall' is not an IP address";
        QTest::newRow("allow") << QStringList{"--allow", "10.0.0.0/40"}
                               << "--allow: '10.0.0.0/40' is not an address";
        QTest::newRow("tcp port") << QStringList{"--port", "tcp://host"} << "--port tcp://host:";
        QTest::newRow("missing config")
            << QStringList{"--config", "/nonexistent/server.conf"} << "cannot read the config file";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "Unknown option 'bogus'";
        QTest::newRow("mqtt url") << QStringList{"--mqtt", "http://broker"}
                                  << "--mqtt: \"http://broker\" is not a broker address";
        QTest::newRow("mqtt password in the url")
            << QStringList{"--mqtt", "mqtt://ha:secret@broker"} << "put it in a password file";
        QTest::newRow("mqtt password file missing")
            << QStringList{"--mqtt", "mqtt://ha@broker", "--mqtt-password-file", "/nonexistent/pw"}
            << "cannot read the password file /nonexistent/pw";
        QTest::newRow("mqtt id") << QStringList{"--mqtt", "mqtt://broker", "--mqtt-id", "a/b"}
                                 << "the switcher id \"a/b\"";
        QTest::newRow("mqtt option without a broker")
            << QStringList{"--mqtt-id", "hall"} << "--mqtt-id needs --mqtt";
        QTest::newRow("keep-in-step not a number")
            << QStringList{"--keep-in-step", "often"}
            << "--keep-in-step needs seconds from 0 to 3600, not 'often'";
        QTest::newRow("keep-in-step too long")
            << QStringList{"--keep-in-step", "3601"} << "--keep-in-step needs seconds";
    }
    void badOptionsAreRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QProcess server;
        server.setProcessEnvironment(environment());
        server.start(QStringLiteral(RIDADU_SERVER_PATH), arguments);
        QVERIFY(server.waitForFinished(10000));
        QCOMPARE(server.exitCode(), 2);
        const QString printed = QString::fromUtf8(server.readAllStandardError());
        QVERIFY2(printed.contains(message), qPrintable(printed));
    }
};

QTEST_GUILESS_MAIN(ServerWithSimulatorTest)
#include "test_server_with_simulator.moc"
