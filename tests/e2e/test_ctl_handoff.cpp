// ridadu-ctl while a window holds the port: the command goes to the window
// over its control socket, the window's lamps follow as if the user had
// clicked, and the client prints the reply. The socket refuses bad lines and
// the window carries on; two clients at once are served one after the other.

#include "session/control_server.h"
#include "session/switcher_session.h"
#include "support/com_port_mapping.h"
#include "support/main_window_probe.h"
#include "support/recording_dialogs.h"
#include "support/sim_process.h"
#include "ui/main/main_window.h"

#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ridadu;
using test::litLamps;
using test::SimProcess;

class CtlHandoffTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    SimProcess sim;
    std::unique_ptr<test::RecordingDialogs> dialogs;
    std::unique_ptr<MainWindow> w;
    std::unique_ptr<ControlServer> server;
    QString socketPath() const { return dir.filePath("control"); }

    // Starts ridadu-ctl for COM1, which the window holds.
    std::unique_ptr<QProcess> startCtl(const QStringList &arguments)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RIDADU_COM1"), dir.filePath("com"));
        env.insert(QStringLiteral("RIDADU_CONTROL_SOCKET"), socketPath());
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(dir.path());
        p->start(QStringLiteral(RIDADU_CTL_PATH), arguments);
        return p;
    }
    // Runs the window's event loop until the client is done.
    static bool finished(QProcess &p)
    {
        return QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 20000);
    }
    QByteArray ask(QLocalSocket &socket, const QByteArray &line)
    {
        socket.write(line);
        if (!QTest::qWaitFor([&] { return socket.canReadLine(); }, 5000))
            return "<no reply>";
        return socket.readLine();
    }

private slots:
    void init()
    {
        QVERIFY(sim.start({"--link", dir.filePath("com")}));
        test::ComPortMapping com1(1, dir.filePath("com"));
        dialogs = std::make_unique<test::RecordingDialogs>();
        w = std::make_unique<MainWindow>(dir.filePath("COMPORT"));
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(*w), QStringLiteral("12345678"), 3000);
        server = std::make_unique<ControlServer>(w->session());
        QString error;
        QVERIFY2(server->listen(socketPath(), &error), qPrintable(error));
    }
    void cleanup()
    {
        server.reset();
        w.reset();
        dialogs.reset();
        QVERIFY(sim.stop());
    }

    void routeGoesThroughTheWindow()
    {
        auto ctl = startCtl({"route", "3", "all"});
        QVERIFY(finished(*ctl));
        QCOMPARE(ctl->readAllStandardError(), QByteArray());
        QCOMPARE(ctl->exitCode(), 0);
        QCOMPARE(QString::fromUtf8(ctl->readAllStandardOutput()).count(QStringLiteral("← input 3")),
                 8);
        QCOMPARE(litLamps(*w), QStringLiteral("33333333"));
        QVERIFY(sim.log().contains("<- 7B 7B 01 02 02 FF F4 7D 7D"));
        QVERIFY(w->session().isOpen()); // the window kept the port
    }

    void monitorStreamsTheWindowsTraffic()
    {
        auto monitor = startCtl({"monitor"});
        QVERIFY(QTest::qWaitFor([&] { return monitor->state() == QProcess::Running; }, 5000));
        QTest::qWait(300); // until it has handed itself to the window
        QTest::mouseClick(test::gridButton(*w, 42), Qt::LeftButton); // output 4 <- input 2
        QVERIFY(
            QTest::qWaitFor([&] { return monitor->peek(4096).contains("routed: input 2"); }, 5000));
        monitor->terminate();
        QVERIFY(finished(*monitor));
        const QString out = QString::fromUtf8(monitor->readAllStandardOutput());
        QVERIFY2(
            out.contains(QStringLiteral("-> 7B 7B 01 02 01 08 FC 7D 7D  route input 2 → output 4")),
            qPrintable(out));
    }

    void twoClientsAreServedInTurn()
    {
        auto first = startCtl({"route", "5", "1", "2"});
        auto second = startCtl({"route", "6", "7", "8"});
        QVERIFY(finished(*first));
        QVERIFY(finished(*second));
        QCOMPARE(first->exitCode(), 0);
        QCOMPARE(second->exitCode(), 0);
        QTRY_COMPARE(litLamps(*w), QStringLiteral("55345666"));
    }

    // A handed-over status while the user clicks a crosspoint: the switcher's
    // two replies come back to back, and both are acted on.
    void statusWhileTheUserClicks()
    {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        QVERIFY(socket.waitForConnected(1000));
        ControlCommand status;
        status.verb = ControlVerb::Status;
        status.timeoutMs = 2000;
        status.port = dir.filePath("com");
        socket.write(commandLine(status));
        QVERIFY(socket.waitForBytesWritten(1000));
        // Sent now; the status goes out as soon as the window reads the socket.
        QTest::mouseClick(test::gridButton(*w, 35), Qt::LeftButton); // output 3 <- input 5
        QVERIFY(QTest::qWaitFor([&] { return socket.canReadLine(); }, 5000));
        const QByteArray reply = socket.readLine();
        QString parseError;
        const auto result = parseResultLine(reply, &parseError);
        QVERIFY2(result, reply.constData());
        QVERIFY2(result->exitCode == 0, reply.constData());
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(*w), QStringLiteral("12545678"), 2000);
        QVERIFY(sim.log().contains("<- 7B 7B 01 02 04 04 FB 7D 7D"));
        QCOMPARE(result->routing.size(), 8);
    }

    void badLinesGetAnErrorReply_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("error");
        QTest::newRow("not JSON") << QByteArray("route 3 all\n") << "illegal value";
        QTest::newRow("unknown verb")
            << QByteArray("{\"v\":1,\"verb\":\"format-disk\"}\n") << "unknown verb \"format-disk\"";
        QTest::newRow("other version")
            << QByteArray("{\"v\":9,\"verb\":\"status\"}\n") << "protocol version 1 expected";
        QTest::newRow("input out of range")
            << QByteArray(
                   "{\"v\":1,\"verb\":\"route\",\"input\":9,\"outputs\":1,\"timeout\":500}\n")
            << "\"input\" must be a number from 1 to 8";
        QTest::newRow("input too large for a number")
            << QByteArray(
                   "{\"v\":1,\"verb\":\"route\",\"input\":3e22,\"outputs\":1,\"timeout\":5}\n")
            << "\"input\" must be a number from 1 to 8";
        QTest::newRow("oversized") << QByteArray(5000, 'x') + '\n' << "longer than 4096 bytes";
    }
    void badLinesGetAnErrorReply()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, error);
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        QVERIFY(socket.waitForConnected(1000));
        const QByteArray reply = ask(socket, line);
        QString parseError;
        const auto result = parseResultLine(reply, &parseError);
        QVERIFY2(result, reply.constData());
        QCOMPARE(result->exitCode, 2);
        QVERIFY2(result->error.contains(error), qPrintable(result->error));
        QVERIFY(sim.log().count("<- ") == 1); // only the window's own connection check

        // The window carries on.
        auto ctl = startCtl({"status"});
        QVERIFY(finished(*ctl));
        QCOMPARE(ctl->exitCode(), 0);
    }
};

QTEST_MAIN(CtlHandoffTest)
#include "test_ctl_handoff.moc"
