// ridadu-ctl while a window holds the port: the command goes to the window
// over its control socket, the window's lamps follow as if the user had
// clicked, and the client prints the reply. The socket refuses bad lines and
// the window carries on; two clients at once are served one after the other.

#include "control/control_server.h"
#include "session/switcher_session.h"
#include "support/com_port_mapping.h"
#include "support/main_window_probe.h"
#include "support/recording_dialogs.h"
#include "support/sim_process.h"
#include "ui/main/main_window.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace ridadu;
using test::litLamps;
using test::SimProcess;

namespace {
// A client on a plain socket: it reads only when the test says so.
int connectRaw(const QString &path)
{
    // SOCK_CLOEXEC keeps the descriptor out of ridadu-ctl processes started later; -1 on a failed
    // socket or connect, closing the descriptor in the latter case.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads until the far end closes, the event loop running between reads; the
// bytes read, or -1 when it was still open after timeoutMs.
qint64 readUntilClosed(int fd, int timeoutMs)
{
    qint64 total = 0;
    QElapsedTimer waited;
    waited.start();
    char buffer[65536];
    while (waited.elapsed() < timeoutMs) {
        pollfd ready{fd, POLLIN, 0};
        // Polls 10 ms at a time and runs events between, so the server in this same process can
        // write to or drop the client; read returning 0 or an error ends with the total so far.
        if (poll(&ready, 1, 10) > 0) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0)
                return total;
            total += n;
        }
        QCoreApplication::processEvents();
    }
    return -1;
}
} // namespace

// The window, its control server and the simulator run in this process; ridadu-ctl clients are
// separate processes, and the qWaitFor loops keep the window serving them.
class CtlHandoffTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    SimProcess sim;
    // Reset in cleanup in the order server, window, dialogs, so the server never outlives the
    // window whose session it drives.
    std::unique_ptr<test::RecordingDialogs> dialogs;
    std::unique_ptr<MainWindow> w;
    std::unique_ptr<ControlServer> server;
    QString socketPath() const { return dir.filePath("control"); }

    // Starts ridadu-ctl for COM1, which the window holds.
    std::unique_ptr<QProcess> startCtl(const QStringList &arguments)
    {
        // RIDADU_COM1 maps COM1 to the simulator link the window holds, so the client hands its
        // command to the socket rather than opening the port.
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
        // qWaitFor runs the event loop while waiting, so the window serves the client; a blocking
        // waitForFinished would starve it.
        return QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 20000);
    }
    // Writes one line and returns the first reply line, or "<no reply>" after 5 s, which then
    // fails the caller's parse.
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
        // The simulator starts first so the window finds the port; lamps 12345678 mean the window
        // read the start routing before the server begins to listen.
        QVERIFY(sim.start({"--link", dir.filePath("com")}));
        test::ComPortMapping com1(1, dir.filePath("com"));
        dialogs = std::make_unique<test::RecordingDialogs>();
        w = std::make_unique<MainWindow>(dir.filePath("COMPORT"));
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(*w), QStringLiteral("12345678"), 3000);
        // The server acts on the window's own session, so handed commands show in the window's
        // lamps.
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
        // Input 3 to all eight outputs: eight printed lines, every lamp 3, and the all-outputs
        // route frame in the simulator log.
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
        // Gives the monitor time to subscribe before the click, so the route frame lands in its
        // stream.
        QTest::qWait(300); // until it has handed itself to the window
        QTest::mouseClick(test::gridButton(*w, 42), Qt::LeftButton); // output 4 <- input 2
        QVERIFY(
            QTest::qWaitFor([&] { return monitor->peek(4096).contains("routed: input 2"); }, 5000));
        monitor->terminate();
        QVERIFY(finished(*monitor));
        const QString out = QString::fromUtf8(monitor->readAllStandardOutput());
        // Each stream line carries the frame as hex followed by its description.
        QVERIFY2(
            out.contains(QStringLiteral("-> 7B 7B 01 02 01 08 FC 7D 7D  route input 2 → output 4")),
            qPrintable(out));
    }

    void twoClientsAreServedInTurn()
    {
        // Both clients start before either finishes; lamps 55345666 show both routes applied,
        // outputs 1 and 2 on input 5 and 6, 7, 8 on input 6, the rest unchanged.
        auto first = startCtl({"route", "5", "1", "2"});
        auto second = startCtl({"route", "6", "7", "8"});
        QVERIFY(finished(*first));
        QVERIFY(finished(*second));
        QCOMPARE(first->exitCode(), 0);
        QCOMPARE(second->exitCode(), 0);
        QTRY_COMPARE(litLamps(*w), QStringLiteral("55345666"));
    }

    void aMonitorThatDoesNotReadIsDropped()
    {
        // A plain socket, so the test decides when to read; the monitor line is built with the
        // same commandLine the client uses.
        const int fd = connectRaw(socketPath());
        QVERIFY(fd >= 0);
        ControlCommand command;
        command.verb = ControlVerb::Monitor;
        command.port = dir.filePath("com");
        const QByteArray monitor = commandLine(command);
        QCOMPARE(write(fd, monitor.constData(), std::size_t(monitor.size())),
                 ssize_t(monitor.size()));
        QTest::qWait(200);
        // A chatty line: 8 MB of traffic text while the client reads nothing.
        const QByteArray burst(1024, '\x55');
        // Far more traffic text than MaxQueuedBytes while nothing is read: the server must stop
        // queuing for this client and close it.
        for (int i = 0; i < 2700; ++i)
            w->session().traffic().recordReceived(burst);
        QTest::qWait(200);
        // -1 means the server still held the client after 5 s; fewer than 4 × MaxQueuedBytes
        // received shows the queue was capped.
        const qint64 received = readUntilClosed(fd, 5000);
        close(fd);
        QVERIFY2(received >= 0, "the client was never dropped");
        QVERIFY2(received < 4 * ControlServer::MaxQueuedBytes,
                 qPrintable(QString::number(received)));
        auto ctl = startCtl({"status"}); // the window carries on
        QVERIFY(finished(*ctl));
        QCOMPARE(ctl->exitCode(), 0);
    }

    void aFloodOfClientsIsRefusedAtOnce()
    {
        std::vector<std::unique_ptr<QLocalSocket>> flood;
        // 40 clients connect; the server keeps MaxClients and answers the rest with a refusal
        // line, so refused must equal 40 − MaxClients.
        for (int i = 0; i < 40; ++i) {
            flood.push_back(std::make_unique<QLocalSocket>());
            flood.back()->connectToServer(socketPath());
            QVERIFY(flood.back()->waitForConnected(1000));
        }
        int refused = 0;
        QTest::qWait(500);
        for (auto &client : flood)
            if (client->canReadLine() && client->readLine().contains("serves 16 clients at once"))
                ++refused;
        QCOMPARE(refused, 40 - ControlServer::MaxClients);
        // Closing them all frees every slot; the status run afterwards proves the socket still
        // serves.
        flood.clear();
        QTest::qWait(1000); // until the window has let the flood go
        auto ctl = startCtl({"status"});
        QVERIFY(finished(*ctl));
        QCOMPARE(ctl->exitCode(), 0);
    }

    void runningOutOfDescriptorsDoesNotEndTheSocket()
    {
        rlimit usual{};
        QVERIFY(getrlimit(RLIMIT_NOFILE, &usual) == 0);
        // Counts this process's open descriptors from /proc/self/fd and caps the soft limit 8
        // above that, so the server's accept soon fails for want of a descriptor.
        const auto inUse = rlim_t(QDir(QStringLiteral("/proc/self/fd"))
                                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                                      .size());
        rlimit tight = usual;
        tight.rlim_cur = inUse + 8;
        QVERIFY(setrlimit(RLIMIT_NOFILE, &tight) == 0);
        std::vector<int> clients;
        // Up to 12 connections, each also taking a descriptor on this side; the loop stops at the
        // first failed connect.
        for (int fd; clients.size() < 12 && (fd = connectRaw(socketPath())) >= 0;)
            clients.push_back(fd);
        QTest::qWait(300); // the window accepts until no descriptor is left
        for (int fd : clients)
            close(fd);
        // The usual limit comes back before any check, so a failure does not leave the process
        // capped.
        QVERIFY(setrlimit(RLIMIT_NOFILE, &usual) == 0);
        QVERIFY(clients.size() >= 5);
        // Accepting may have failed while no descriptor was left; the server must be listening
        // again within three ListenAgainMs periods and serve status with no error.
        QTRY_VERIFY_WITH_TIMEOUT(server->isListening(), 3 * ControlServer::ListenAgainMs);
        auto ctl = startCtl({"status"});
        QVERIFY(finished(*ctl));
        QCOMPARE(ctl->exitCode(), 0);
        QCOMPARE(ctl->readAllStandardError(), QByteArray());
    }

    // A route that left locked outputs alone then asks where they are, so the
    // client can say which input each stayed on.
    void routeLeavingOutputsAloneReportsTheirInputs()
    {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        QVERIFY(socket.waitForConnected(1000));
        ControlCommand route;
        route.verb = ControlVerb::Route;
        route.input = 2;
        // Mask 0xFB is every output but 3 and leftAlone 0x04 marks output 3, with input 2.
        route.outputs = 0xFB;
        route.leftAlone = 0x04;
        route.port = dir.filePath("com");
        QString parseError;
        const auto result = parseResultLine(ask(socket, commandLine(route)), &parseError);
        QVERIFY2(result, qPrintable(parseError));
        QCOMPARE(result->exitCode, 0);
        // Output 3 stayed on input 3 while output 4 took input 2, matching lamps 22322222.
        QCOMPARE(result->routing.at(3), 3);
        QCOMPARE(result->routing.at(4), 2);
        QCOMPARE(litLamps(*w), QStringLiteral("22322222"));
        const QString log = sim.log();
        // The route frame must come first and the status query after it in the log, the query that
        // finds where the left-alone output stayed.
        const qsizetype routed = log.indexOf("<- 7B 7B 01 02 01 FB EF 7D 7D");
        QVERIFY2(routed >= 0 && log.indexOf("<- 7B 7B 12 01 00 03 7D 7D", routed) > routed,
                 qPrintable(log));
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
        // Lamps 12545678: output 3 took input 5 from the click, the other seven kept their start
        // inputs.
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(*w), QStringLiteral("12545678"), 2000);
        QVERIFY(sim.log().contains("<- 7B 7B 01 02 04 04 FB 7D 7D"));
        // The status result still lists all eight outputs.
        QCOMPARE(result->routing.size(), 8);
    }

    void badLinesGetAnErrorReply_data()
    {
        // Each malformed line and the text its error reply must contain; the last row is longer
        // than the 4096-byte line limit.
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
        // 3e22 fits no integer; it must be refused by the range check, not wrapped into range.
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
        // Exit code 2 for every bad line, and only one frame in the simulator log, the window's
        // own check, so no bad line reached the port.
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
