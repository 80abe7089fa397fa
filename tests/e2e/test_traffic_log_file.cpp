// The traffic log file against the simulator: a route, the status and an EDID
// read appear as lines with rising times; the program's --log option refuses a
// path it cannot write, writes as it goes, and says once when the file fails.

#include "session/switcher_session.h"
#include "session/traffic_log_file.h"
#include "support/com_port_mapping.h"
#include "support/main_window_probe.h"
#include "support/recording_dialogs.h"
#include "support/sim_process.h"
#include "support/user_input.h"
#include "ui/edid/edid_window.h"
#include "ui/main/main_window.h"

#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ridadu;
using test::RecordingDialogs;
using test::SimProcess;

namespace {
// Reads the whole file as UTF-8 and drops empty pieces, so a trailing newline adds no line. A file
// that cannot be opened yet gives an empty list, and the polling checks simply keep waiting.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The index of the first line containing text, or -1.
int lineWith(const QStringList &lines, const QString &text)
{
    // Only the first match counts, so the ordering check below compares first occurrences.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(text))
            return i;
    return -1;
}

// Takes the second field when the line is cut at each double space and converts it. Text that is
// not a number converts to 0.
double secondsOf(const QString &line)
{
    return line.section(QStringLiteral("  "), 1, 1).toDouble();
}

// Copies the test's own environment and adds the offscreen platform, so the started program can
// build its window without a display.
QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}
} // namespace

// The temporary directory lives as long as the test object, so every test function shares it. This
// is why the FIFO row removes any leftover file first.
class TrafficLogFileTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // The path the simulator creates with --link, which COM1 is then mapped to.
    QString link() const { return dir.filePath("com"); }

private slots:
    // Runs before each test function, so a COM mapping from one test never reaches the next.
    void init() { test::ComPortMapping::clearAll(); }

    void routeStatusAndEdidReadAppearInOrder()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--link", link()}));
        test::ComPortMapping com1(1, link());
        RecordingDialogs dialogs;
        MainWindow w(dir.filePath("COMPORT"));
        const QString path = dir.filePath("traffic.log");
        TrafficLogFile file;
        QString reason;
        QVERIFY2(file.open(path, reason), qPrintable(reason));
        file.follow(w.session().traffic());
        // The test treats Timer2 stopping as the switcher having answered. The same wait is used
        // for the EDID mode acknowledgement below.
        auto *watchdog = w.findChild<QTimer *>("Timer2");
        QTRY_VERIFY_WITH_TIMEOUT(!watchdog->isActive(), 3000);

        // In the grid button number, the tens digit is the output and the units digit is the
        // input.
        QTest::mouseClick(test::gridButton(w, 35), Qt::LeftButton); // output 3, input 5
        // Waits for the switcher's echo before opening the EDID dialog, so the route lines come
        // before the EDID lines in the log.
        QTRY_VERIFY_WITH_TIMEOUT(lineWith(readLines(path), "routed: input 5") >= 0, 3000);
        // Command9 opens the EdidWindow modally; this handler drives it while it is open.
        dialogs.onModal = [&](QDialog *d) {
            auto *edid = qobject_cast<EdidWindow *>(d);
            if (!QTest::qWaitFor([&] { return !watchdog->isActive(); }, 3000))
                qWarning("EDID mode not acknowledged");
            // The Option1 button whose index is 2 is the one that yields "EDID read input 3" in
            // the expected lines.
            for (auto *o : edid->findChildren<QRadioButton *>("Option1"))
                if (o->property("index").toInt() == 2)
                    test::press(o);
            test::press(edid->findChild<QPushButton *>("ReadEDIDBtn"));
            // Ten seconds, because all 16 chunks must arrive.
            if (!QTest::qWaitFor([&] { return edid->statusText() == "Read EDID OK!"; }, 10000))
                qWarning("EDID read did not finish");
            return 0;
        };
        test::press(w.findChild<QPushButton *>("Command9"));
        QTRY_VERIFY_WITH_TIMEOUT(lineWith(readLines(path), "leave EDID mode") >= 0, 3000);

        const QStringList lines = readLines(path);
        // Each entry is matched as a substring. Chunks 2 to 15 are not listed, so only the first
        // and last chunk pairs fix the order.
        const QStringList expected{
            "  sent  7B 7B 12 01 00 03 7D 7D  connection check",
            "  received  7B 7B 11 08 00 01 02 03 04 05 06 07 25 7D 7D  status: 1←1 2←2",
            "  sent  7B 7B 01 02 04 04 FB 7D 7D  route input 5 → output 3",
            "  received  7B 7B 01 02 04 04 FB 7D 7D  routed: input 5 → output 3",
            "  sent  7B 7B 14 02 00 00 06 7D 7D  enter EDID mode",
            "  sent  7B 7B 15 02 02 00 09 7D 7D  EDID read input 3, chunk 1/16",
            "EDID data input 3, chunk 1/16",
            "EDID read input 3, chunk 16/16",
            "EDID data input 3, chunk 16/16",
            "  sent  7B 7B 14 02 01 01 08 7D 7D  leave EDID mode",
        };
        int previous = -1;
        for (const QString &text : expected) {
            const int at = lineWith(lines, text);
            QVERIFY2(at > previous, qPrintable(text + "\n" + lines.join(u'\n')));
            previous = at;
        }
        // Times must never go back. The final check needs the last line to be strictly later, so
        // the times must actually advance.
        for (int i = 1; i < lines.size(); ++i)
            QVERIFY2(secondsOf(lines[i]) >= secondsOf(lines[i - 1]), qPrintable(lines[i]));
        QVERIFY(secondsOf(lines.last()) > secondsOf(lines.first()));
        QVERIFY(dialogs.messages.empty());
    }

    void programRefusesAPathItCannotWrite_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << "/nonexistent-directory/traffic.log"
                                        << "No such file or directory";
        // The "fifo" marker is replaced in the test by a real FIFO inside the temporary directory.
        QTest::newRow("a pipe nobody reads") << "fifo"
                                             << "no program reads the pipe";
    }
    void programRefusesAPathItCannotWrite()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        if (path == u"fifo") {
            path = dir.filePath("fifo");
            // mkfifo fails if the name already exists, so any earlier file is removed first.
            QFile::remove(path);
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        QProcess program;
        program.setProcessEnvironment(offscreen());
        program.start(QStringLiteral(RIDADU_PROGRAM_PATH), {"--log", path});
        // Opening a FIFO with no reader for writing would block. The program must instead finish
        // within 10 s with exit code 2.
        QVERIFY(program.waitForFinished(10000)); // not blocked in open()
        QCOMPARE(program.exitCode(), 2);
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        // For the missing folder, the reason is the system's text for a nonexistent path.
        QVERIFY2(
            errors.contains(QStringLiteral("ridadu8r8: Cannot write the traffic log file %1: %2\n")
                                .arg(path, reason)),
            qPrintable(errors));
    }

    // A reader that goes away (| head -n1) or a file moved away and SIGHUP
    // (logrotate): the window runs on and, after SIGHUP, logs to the path again.
    void programOutlivesItsLogFile_data()
    {
        QTest::addColumn<bool>("readerLeaves");
        QTest::newRow("reader of stdout leaves") << true;
        QTest::newRow("rotated, then SIGHUP") << false;
    }
    void programOutlivesItsLogFile()
    {
        QFETCH(bool, readerLeaves);
        SimProcess sim;
        QVERIFY(sim.start({"--link", link()}));
        QProcessEnvironment env = offscreen();
        env.insert("RIDADU_COM1", link());
        env.insert("RIDADU_CONTROL_SOCKET", dir.filePath("control"));
        // Logging to /dev/stdout puts the traffic lines on the program's standard output, which
        // the reader row sends into a pipe.
        const QString path = readerLeaves ? QStringLiteral("/dev/stdout") : dir.filePath("rot.log");
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(dir.path());
        int stdoutPipe[2] = {-1, -1};
        if (readerLeaves) {
            QCOMPARE(pipe2(stdoutPipe, O_CLOEXEC), 0);
            // /proc/self/fd/N names the pipe's write end, so the program's stdout is this pipe.
            program.setStandardOutputFile(QStringLiteral("/proc/self/fd/%1").arg(stdoutPipe[1]));
        }
        program.start(QStringLiteral(RIDADU_PROGRAM_PATH), {"--log", path});
        if (readerLeaves) {
            // After start the test drops its own write end, leaving the program as the only
            // writer.
            close(stdoutPipe[1]);
            QByteArray seen;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    char buffer[4096];
                    // A zero timeout keeps the poll from blocking, so qWaitFor goes on processing
                    // events between tries. A failed or empty read adds nothing.
                    pollfd ready{stdoutPipe[0], POLLIN, 0};
                    if (poll(&ready, 1, 0) > 0) {
                        const ssize_t n = read(stdoutPipe[0], buffer, sizeof buffer);
                        seen += QByteArray(buffer, n > 0 ? int(n) : 0);
                    }
                    return seen.contains("status: 1");
                },
                10000));
            // With no reader left, the program's later writes to stdout fail. The test then
            // requires that it keeps running and reports the failure exactly once.
            close(stdoutPipe[0]); // like head -n1 once it has its line
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(lineWith(readLines(path), "status: 1←1") >= 0, 10000);
            // The log file is renamed to .1, and SIGHUP then has the program open the original
            // path again.
            QVERIFY(QFile::rename(path, path + ".1"));
            QCOMPARE(kill(pid_t(program.processId()), SIGHUP), 0);
        }
        // ridadu-ctl needs the control socket, so the loop waits until its file exists.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir.filePath("control")), 5000);
        // Twice: the reader's end closes once the first lines reach it.
        for (const char *input : {"2", "3"}) {
            QProcess ctl;
            ctl.setProcessEnvironment(env);
            ctl.setWorkingDirectory(dir.path());
            // ctl gets the same environment, so it reaches this program's control socket. The
            // short wait after each route gives the program time to log it.
            ctl.start(QStringLiteral(RIDADU_CTL_PATH), {"route", input, "7"});
            QVERIFY(ctl.waitForFinished(10000));
            QCOMPARE(ctl.exitCode(), 0);
            QTest::qWait(300);
        }
        QCOMPARE(program.state(), QProcess::Running);
        if (readerLeaves) {
            const QString errors = QString::fromUtf8(program.readAllStandardError());
            QCOMPARE(errors.count("Writing the traffic log file /dev/stdout failed"), 1);
        } else {
            // The route made after SIGHUP must be in the newly opened file and not in the renamed
            // one.
            QVERIFY(lineWith(readLines(path), "route input 2 → output 7") >= 0);
            QCOMPARE(lineWith(readLines(path + ".1"), "route input 2 → output 7"), -1);
        }
        program.terminate();
        QVERIFY(program.waitForFinished(5000));
    }

    void programWritesLinesAsTheyHappen()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--link", link()}));
        test::ComPortMapping com1(1, link());
        const QString path = dir.filePath("program.log");
        QFile old(path);
        // Prefilled with an old line so the test can tell appending from truncating.
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("an earlier run\n");
        old.close();
        QProcess program;
        program.setProcessEnvironment(offscreen());
        program.setWorkingDirectory(dir.path());
        program.start(QStringLiteral(RIDADU_PROGRAM_PATH), {"--log", path});
        QTRY_VERIFY_WITH_TIMEOUT(lineWith(readLines(path), "status: 1←1") >= 0, 10000);
        // Still running: the lines were written as they happened, not at exit.
        QCOMPARE(program.state(), QProcess::Running);
        const QStringList lines = readLines(path);
        // The old line is still first and the new run's connection check follows it, so the file
        // is opened for append.
        QCOMPARE(lines.first(), QStringLiteral("an earlier run"));
        QVERIFY(lines[1].endsWith("  sent  7B 7B 12 01 00 03 7D 7D  connection check"));
        program.terminate();
        QVERIFY(program.waitForFinished(5000));
    }

    void programSaysOnceWhenTheFileFailsAndCarriesOn()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--link", link()}));
        test::ComPortMapping com1(1, link());
        QProcess program;
        program.setProcessEnvironment(offscreen());
        program.setWorkingDirectory(dir.path());
        // Writes to /dev/full fail because the device reports no space, while opening it succeeds.
        program.start(QStringLiteral(RIDADU_PROGRAM_PATH), {"--log", "/dev/full"});
        // The answer to its connection check still arrives: the line carries on.
        QVERIFY(sim.waitForLog("-> 7B 7B 11 08", 10000));
        // Gives the program time for more failing writes, so a repeated message would show in the
        // count.
        QTest::qWait(500);
        QCOMPARE(program.state(), QProcess::Running);
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(errors.count("Writing the traffic log file /dev/full failed"), 1);
        program.terminate();
        QVERIFY(program.waitForFinished(5000));
    }
};

QTEST_MAIN(TrafficLogFileTest)
#include "test_traffic_log_file.moc"
