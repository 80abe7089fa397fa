// The built ridadu-sim as the program meets it: a device path to open, replies
// paced like a serial line, and the options tests and demos rely on.

#include "core/frame_format.h"
#include "sim/edid_image.h"
#include "support/process_cpu.h"
#include "support/sim_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

using ridadu::test::cpuTicks;
using ridadu::test::SimProcess;

namespace {

// Writing Check to the simulator gets exactly PowerOnStatus back; most tests below build on that
// pair.
const QByteArray Check = QByteArray::fromHex("7B7B120100037D7D");
const QByteArray PowerOnStatus = QByteArray::fromHex("7B7B11080001020304050607257D7D");

// The program's end of the line, kept as bare as possible: a raw file descriptor.
class Client {
public:
    // O_NONBLOCK keeps read from blocking outside poll, and O_NOCTTY keeps the terminal from
    // becoming the test's controlling terminal. A failed open leaves fd_ negative, which isOpen
    // reports.
    explicit Client(const QString &path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
    }
    ~Client() { close(); }
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Setting fd_ to -1 makes a second close, such as the one in the destructor after an explicit
    // close, do nothing.
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    // A short write counts as failure, so every frame has to go out in one call.
    bool write(const QByteArray &bytes)
    {
        return ::write(fd_, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

    // Reads until n bytes have come, the simulator hangs up, or timeoutMs passes.
    QByteArray read(qsizetype n, int timeoutMs = 5000)
    {
        // Each pass polls for the time still left and reads at most the bytes still missing, so
        // nothing past n is taken from the line: with n = 15 and 10 bytes in hand, at most 5 are
        // read. A poll timeout or error only loops back to the clock check; a read of 0, or any
        // error other than EAGAIN, ends the wait early with what has come.
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        while (got.size() < n && !clock.hasExpired(timeoutMs)) {
            pollfd p{fd_, POLLIN, 0};
            // The clamp keeps the poll timeout from going negative, which poll would take as
            // waiting forever.
            if (poll(&p, 1, int(qMax<qint64>(0, timeoutMs - clock.elapsed()))) <= 0)
                continue;
            char buffer[512];
            const ssize_t r =
                ::read(fd_, buffer, size_t(qMin<qsizetype>(sizeof buffer, n - got.size())));
            if (r > 0)
                got.append(buffer, r);
            else if (r == 0 || errno != EAGAIN)
                break;
        }
        return got;
    }

    // Reads whatever arrives within ms.
    QByteArray readFor(int ms) { return read(1 << 20, ms); }

    bool hungUp(int timeoutMs)
    {
        pollfd p{fd_, POLLIN, 0};
        // True only if poll reports POLLHUP within the timeout; data arriving without a hang-up
        // gives false.
        return poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLHUP);
    }

private:
    int fd_;
};

} // namespace

// Each test starts its own simulator through SimProcess and talks to its device path with a bare
// Client, checking both the bytes on the line and the simulator's log.
class TestSimulator : public QObject {
    Q_OBJECT

private slots:
    void answersConnectionCheck_data();
    void answersConnectionCheck();
    void options_data();
    void options();
    void junkNoiseThenWholeReply();
    void link_data();
    void link();
    void closeAfterPullsTheLine();
    void survivesClientReopening();
    void killedClientLeavesTheLineFree();
    void idleWithoutClientCostsNoCpu();
    void pacing_data();
    void pacing();
    void usage_data();
    void usage();
};

// The same exchange runs once with reply pacing and once without it.
void TestSimulator::answersConnectionCheck_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("paced") << QStringList{};
    QTest::newRow("unpaced") << QStringList{QStringLiteral("--no-pace")};
}

void TestSimulator::answersConnectionCheck()
{
    QFETCH(QStringList, arguments);
    SimProcess sim;
    QVERIFY2(sim.start(arguments), qPrintable(sim.log()));
    Client client(sim.devicePath());
    QVERIFY(client.isOpen());

    QVERIFY(client.write(Check));
    // The bytes are compared as hex text so that a mismatch prints readable frames.
    QCOMPARE(client.read(PowerOnStatus.size()).toHex(' '), PowerOnStatus.toHex(' '));
    // 100 ms of silence after the reply shows the request is not echoed and nothing follows it.
    QCOMPARE(client.readFor(100), QByteArray()); // no echo, nothing extra
    QVERIFY(sim.waitForLog(QStringLiteral("<- 7B 7B 12 01 00 03 7D 7D")));
    QVERIFY(sim.waitForLog(QStringLiteral("-> 7B 7B 11 08 00 01 02 03 04 05 06 07 25 7D 7D")));
    QVERIFY2(sim.stop(), qPrintable(sim.log()));
}

void TestSimulator::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<QByteArray>>("requests");
    QTest::addColumn<QList<QByteArray>>("replies"); // per request; empty: no answer

    const QByteArray edidRead = QByteArray::fromHex("7B7B15020120287D7D");
    QTest::newRow("silent") << QStringList{QStringLiteral("--silent")}
                            << QList<QByteArray>{Check, Check} << QList<QByteArray>{{}, {}};
    // With --drop-ack N the Nth reply, counted from 1, is never sent, while the requests around it
    // are still answered.
    QTest::newRow("drop the first reply")
        << QStringList{QStringLiteral("--drop-ack"), QStringLiteral("1")}
        << QList<QByteArray>{Check, Check} << QList<QByteArray>{{}, PowerOnStatus};
    QTest::newRow("drop the second reply")
        << QStringList{QStringLiteral("--drop-ack"), QStringLiteral("2")}
        << QList<QByteArray>{edidRead, Check, Check}
        << QList<QByteArray>{ridadu::buildFrame(0x15, QByteArray::fromHex("0120") +
                                                          ridadu::sim::edidImage(1).sliced(32, 16)),
                             {},
                             PowerOnStatus};
    QTest::newRow("EDID read fails")
        << QStringList{QStringLiteral("--edid-read-fails")} << QList<QByteArray>{edidRead}
        << QList<QByteArray>{QByteArray::fromHex("7B7B1600067D7D")};
    // Text noise puts "OK\r\n" on the line before the real reply.
    QTest::newRow("text noise") << QStringList{QStringLiteral("--noise"), QStringLiteral("text")}
                                << QList<QByteArray>{Check}
                                << QList<QByteArray>{"OK\r\n" + PowerOnStatus};
}

void TestSimulator::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<QByteArray>, requests);
    QFETCH(QList<QByteArray>, replies);

    SimProcess sim;
    // Pacing is turned off so the expected replies arrive without waiting on line timing.
    QVERIFY2(sim.start(arguments << QStringLiteral("--no-pace")), qPrintable(sim.log()));
    Client client(sim.devicePath());
    for (int i = 0; i < requests.size(); ++i) {
        QVERIFY(client.write(requests[i]));
        const QByteArray got =
            replies[i].isEmpty() ? client.readFor(400) : client.read(replies[i].size());
        QCOMPARE(got.toHex(' '), replies[i].toHex(' '));
    }
    // Heard even when it does not answer.
    QVERIFY(sim.waitForLog(QStringLiteral("<- ") +
                           QString::fromLatin1(requests.last().toHex(' ').toUpper())));
    QVERIFY2(sim.stop(), qPrintable(sim.log()));
}

void TestSimulator::junkNoiseThenWholeReply()
{
    SimProcess sim;
    // Junk noise sends stray bytes before each reply; the test reads one byte at a time until what
    // it holds ends with the reply, so the junk is whatever came before it.
    QVERIFY2(sim.start({QStringLiteral("--noise"), QStringLiteral("junk")}), qPrintable(sim.log()));
    Client client(sim.devicePath());
    for (int i = 0; i < 3; ++i) {
        QVERIFY(client.write(Check));
        QByteArray got;
        while (!got.endsWith(PowerOnStatus)) {
            const QByteArray more = client.read(1);
            // An empty read means 5 s passed without a byte; the failure shows what had arrived up
            // to then.
            QVERIFY2(!more.isEmpty(), got.toHex(' '));
            got += more;
        }
        const QByteArray junk = got.chopped(PowerOnStatus.size());
        QVERIFY(!junk.isEmpty());
        // The junk must not contain 0x7B, the byte every frame here starts with, so a reader
        // hunting for a frame start cannot be misled by it.
        QVERIFY2(!junk.contains(char(0x7B)), junk.toHex(' '));
    }
    QVERIFY2(sim.stop(), qPrintable(sim.log()));
}

void TestSimulator::link_data()
{
    // Each row sets what already sits at the link path and whether the simulator is expected to
    // start over it.
    QTest::addColumn<QString>("existing");
    QTest::addColumn<bool>("starts");
    QTest::newRow("nothing there") << QString() << true;
    QTest::newRow("stale symlink replaced") << QStringLiteral("symlink") << true;
    QTest::newRow("plain file kept") << QStringLiteral("file") << false;
}

void TestSimulator::link()
{
    QFETCH(QString, existing);
    QFETCH(bool, starts);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString linkPath = dir.filePath(QStringLiteral("ttyRIDADU"));
    if (existing == u"symlink")
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), linkPath));
    if (existing == u"file") {
        QFile file(linkPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }

    SimProcess sim;
    QCOMPARE(sim.start({QStringLiteral("--link"), linkPath}), starts);
    if (!starts) {
        // When it refuses to start, the simulator must say why, exit non-zero and leave the plain
        // file's contents untouched.
        QVERIFY(sim.log().contains(QStringLiteral("not a symbolic link")));
        QVERIFY(sim.exitCode() != 0);
        QFile file(linkPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("mine"));
        return;
    }
    QCOMPARE(sim.linkPath(), linkPath);
    // The link must point at the simulator's own device path.
    QCOMPARE(QFileInfo(linkPath).symLinkTarget(), sim.devicePath());
    {
        // The client lives in its own scope so that it is closed before the simulator is stopped.
        Client client(linkPath);
        QVERIFY(client.write(Check));
        QCOMPARE(client.read(PowerOnStatus.size()), PowerOnStatus);
    }
    QVERIFY2(sim.stop(), qPrintable(sim.log()));
    // Both checks are needed because exists() follows the link, so a dangling link left behind
    // would pass the first check alone.
    QVERIFY(!QFileInfo::exists(linkPath) && !QFileInfo(linkPath).isSymLink());
}

void TestSimulator::closeAfterPullsTheLine()
{
    QTemporaryDir dir;
    const QString linkPath = dir.filePath(QStringLiteral("ttyRIDADU"));
    SimProcess sim;
    // Check is 8 bytes long, so the first request holds bytes 1 to 8 and the second holds 9 to 16,
    // which includes byte 12. After that the simulator must exit with code 0, hang up the client
    // and remove its link.
    QVERIFY2(sim.start({QStringLiteral("--close-after"), QStringLiteral("12"),
                        QStringLiteral("--link"), linkPath}),
             qPrintable(sim.log()));
    Client client(sim.devicePath());
    QVERIFY(client.write(Check));
    QCOMPARE(client.read(PowerOnStatus.size()), PowerOnStatus);

    QVERIFY(client.write(Check)); // byte 12 is in here
    QVERIFY(sim.waitForExit());
    QCOMPARE(sim.exitCode(), 0);
    QVERIFY(client.hungUp(2000));
    QVERIFY(!QFileInfo(linkPath).isSymLink());
    QVERIFY(sim.log().contains(QStringLiteral("<- 7B 7B 12 01 00 03 7D 7D")));
}

void TestSimulator::survivesClientReopening()
{
    SimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.log()));
    for (int round = 0; round < 3; ++round) {
        {
            // Gone before the paced reply is out: its rest must not greet the next client.
            Client client(sim.devicePath());
            QVERIFY(client.write(Check));
            // Only 3 bytes are read before the client closes; with pacing on, the rest of the
            // reply is still unsent at that moment.
            QCOMPARE(client.read(3), PowerOnStatus.first(3));
        }
        // Each close must have been seen before the next open, or the two
        // clients would look like one to the simulator.
        QTRY_VERIFY(sim.log().count(QStringLiteral("client closed the device")) >= 2 * round + 1);
        {
            Client client(sim.devicePath());
            QVERIFY(client.isOpen());
            QVERIFY(client.write(Check));
            // The second client must get exactly one whole reply, with no leftover bytes from the
            // first client's reply in front of it.
            QVERIFY2(client.read(PowerOnStatus.size()) == PowerOnStatus, qPrintable(sim.log()));
            QCOMPARE(client.readFor(100), QByteArray());
        }
        QTRY_VERIFY(sim.log().count(QStringLiteral("client closed the device")) >= 2 * round + 2);
    }
    QVERIFY2(sim.stop(), qPrintable(sim.log()));
}

// A client killed while it holds the line exclusive, as a serial port library
// does, leaves the flag behind in the terminal; the simulator clears it, as a
// real adapter frees on close, so the next client can open the line.
void TestSimulator::killedClientLeavesTheLineFree()
{
    SimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.log()));
    const QByteArray path = QFile::encodeName(sim.devicePath());
    // The child opens the line blocking, sets the exclusive flag, sends a connection check and
    // then waits in pause() until it is killed. It exits with 1 if the open or the ioctl fails.
    const pid_t client = fork();
    if (client == 0) {
        const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY);
        if (fd < 0 || ioctl(fd, TIOCEXCL) != 0)
            _exit(1);
        (void)!::write(fd, Check.constData(), size_t(Check.size()));
        pause();
        _exit(0);
    }
    QVERIFY(client > 0);
    // Its connection check arrived after the exclusive flag was set.
    QVERIFY2(sim.waitForLog(QStringLiteral("<- 7B 7B 12 01 00 03 7D 7D")), qPrintable(sim.log()));
    ::kill(client, SIGKILL);
    // Reaping the child confirms it is gone before the test waits for the simulator to log the
    // close.
    QCOMPARE(::waitpid(client, nullptr, 0), client);
    QVERIFY2(sim.waitForLog(QStringLiteral("client closed the device")), qPrintable(sim.log()));

    // Opening is refused while the flag stays, except to a privileged user, who
    // may still read the flag.
    int exclusive = -1;
    // Every try opens a fresh client that is closed again when the lambda returns. A try passes
    // only if the open succeeds and the flag reads 0, so a privileged user, who can open the line
    // even while the flag is set, still sees whether it was cleared.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            Client next(sim.devicePath());
            return next.isOpen() && ioctl(next.fd(), TIOCGEXCL, &exclusive) == 0 && exclusive == 0;
        }(),
        2000);
    Client next(sim.devicePath());
    QVERIFY(next.write(Check));
    QVERIFY2(next.read(PowerOnStatus.size()) == PowerOnStatus, qPrintable(sim.log()));
    QVERIFY2(sim.stop(), qPrintable(sim.log()));
}

void TestSimulator::idleWithoutClientCostsNoCpu()
{
    SimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.log()));
    {
        Client client(sim.devicePath()); // leaves the master in its hung-up state
        QVERIFY(client.write(Check));
        QCOMPARE(client.read(PowerOnStatus.size()), PowerOnStatus);
    }
    // Measuring starts only after the close is logged, so the reply traffic is not counted.
    QVERIFY(sim.waitForLog(QStringLiteral("client closed the device")));

    // A busy loop on the hung-up master would burn a whole second here.
    const qint64 pid = sim.processId();
    const qint64 before = cpuTicks(pid);
    QTest::qWait(1000);
    const qint64 used = cpuTicks(pid) - before;
    QVERIFY(before >= 0);
    // The limit is a quarter of the clock ticks in a second, that is less than 250 ms of CPU time
    // over the 1000 ms wait. A negative starting value means the ticks could not be read.
    QVERIFY2(used < sysconf(_SC_CLK_TCK) / 4, qPrintable(QString::number(used)));
    QVERIFY2(sim.stop(), qPrintable(sim.log()));
}

void TestSimulator::pacing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("atLeastMs");
    // 16 replies of 25 bytes: 417 ms at 9600 baud, 833 ms at 4800.
    QTest::newRow("9600") << QStringList{} << 350;
    QTest::newRow("4800") << QStringList{QStringLiteral("--baud"), QStringLiteral("4800")} << 700;
}

void TestSimulator::pacing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, atLeastMs);

    SimProcess sim;
    QVERIFY2(sim.start(arguments), qPrintable(sim.log()));
    Client client(sim.devicePath());
    QVERIFY(client.write(Check));
    QCOMPARE(client.read(PowerOnStatus.size()), PowerOnStatus);

    QElapsedTimer clock;
    clock.start();
    QByteArray image;
    for (int offset = 0; offset < 256; offset += 16) {
        // Sixteen requests at offsets 0, 16, …, 240 cover 256 bytes; every reply is 25 bytes long
        // and carries its 16 data bytes from position 6 on.
        QVERIFY(client.write(ridadu::buildFrame(0x15, {2, std::uint8_t(offset)})));
        const QByteArray reply = client.read(25);
        QCOMPARE(reply.size(), 25);
        image += reply.sliced(6, 16);
    }
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(image, ridadu::sim::edidImage(2));
    // Only a lower bound is checked: pacing must slow the replies, but a slow machine may take
    // longer.
    QVERIFY2(elapsed >= atLeastMs, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    QVERIFY2(sim.stop(), qPrintable(sim.log()));
}

void TestSimulator::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // --help exits with 0, and every malformed command line exits with 2.
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0;
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")} << 2;
    QTest::newRow("stray argument") << QStringList{QStringLiteral("COM3")} << 2;
    QTest::newRow("bad noise") << QStringList{QStringLiteral("--noise"), QStringLiteral("loud")}
                               << 2;
    QTest::newRow("zero baud") << QStringList{QStringLiteral("--baud"), QStringLiteral("0")} << 2;
    QTest::newRow("drop-ack not a number")
        << QStringList{QStringLiteral("--drop-ack"), QStringLiteral("x")} << 2;
    QTest::newRow("close-after without value") << QStringList{QStringLiteral("--close-after")} << 2;
}

void TestSimulator::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);

    QProcess process;
    // RIDADU_SIM_PATH is defined at build time and names the built simulator binary.
    process.start(QStringLiteral(RIDADU_SIM_PATH), arguments);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    // Help goes to standard output and mentions --no-pace; a usage error must write something to
    // standard error.
    if (exitCode == 0)
        QVERIFY(process.readAllStandardOutput().contains("--no-pace"));
    else
        QVERIFY(!process.readAllStandardError().isEmpty());
}

QTEST_GUILESS_MAIN(TestSimulator)
#include "test_simulator.moc"
