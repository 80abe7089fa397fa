// Start-up and memory beside the floor, side by side in one run: ridadu8r8 and
// the floor (bench/minimal_window: one window with a line of text, one
// QSerialPort, the same connection check) are launched in turn, each on a
// pseudo-terminal of its own where this benchmark plays a switcher that
// answers. For each: the time from launch until the connection check is on
// the wire, and the resident memory once connected and answered. With
// --compare PROGRAM another build of ridadu8r8 joins the same rounds.
//   build/bench/bench_startup [runs] [--compare PROGRAM]   (default 20 runs)
// The offscreen platform unless QT_QPA_PLATFORM says otherwise (under Xvfb:
//   xvfb-run -a env QT_QPA_PLATFORM=xcb build/bench/bench_startup).

#include "core/frame_format.h"
#include "support/pty_pair.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

using namespace ridadu;

namespace {
// Long enough for the answer to be taken in and the first frames painted.
constexpr unsigned long SettleMs = 1500;

struct Subject {
    Subject(QString n, QString p, bool floor = false)
        : name(std::move(n)), program(std::move(p)), isFloor(floor)
    {
    }
    QString name;
    QString program;
    bool isFloor;
    std::vector<double> launchMs;
    std::vector<double> residentMiB;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double residentMiBOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return double(line.mid(6).trimmed().split(' ').first().toLong()) / 1024.0;
    return -1;
}

// One launch on a fresh pseudo-terminal and fresh settings.
void launch(Subject &s)
{
    test::PtyPair pty;
    QTemporaryDir home;
    QProcess p;
    p.setWorkingDirectory(home.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("RIDADU_COM1"), pty.slavePath());
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    const QStringList arguments =
        s.isFloor
            ? QStringList{QStringLiteral("--port"), pty.slavePath(), QStringLiteral("--check"),
                          QString::fromLatin1(connectFrame().toHex())}
            : QStringList{};
    QElapsedTimer clock;
    clock.start();
    p.start(s.program, arguments);
    const QByteArray check = pty.readExactly(8, 10000);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (check == connectFrame()) {
        s.launchMs.push_back(ms);
        pty.write(buildFrame(code::FullStatus, QByteArray::fromHex("0001020304050607")));
        QThread::msleep(SettleMs);
        s.residentMiB.push_back(residentMiBOf(p.processId()));
    }
    p.kill();
    p.waitForFinished(5000);
}
} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 1 && args[1][0].isDigit() ? args[1].toInt() : 20;
    std::vector<Subject> subjects;
    subjects.emplace_back(QStringLiteral("floor"), QStringLiteral(RIDADU_MINIMAL_WINDOW_PATH),
                          true);
    subjects.emplace_back(QStringLiteral("ridadu8r8"), QStringLiteral(RIDADU_APP_PATH));
    const qsizetype compareAt = args.indexOf(QStringLiteral("--compare"));
    if (compareAt > 0 && compareAt + 1 < args.size())
        subjects.emplace_back(args[compareAt + 1], args[compareAt + 1]);
    for (int i = 0; i < runs; ++i)
        for (Subject &s : subjects)
            launch(s);

    const Subject &floor = subjects.front();
    std::printf("start-up over %d runs, medians (platform %s):\n", runs,
                qgetenv("QT_QPA_PLATFORM").constData());
    for (const Subject &s : subjects) {
        const double ms = median(s.launchMs), mib = median(s.residentMiB);
        std::printf("  %-26s launch to connection check on the wire %6.1f ms (%.2fx the floor); "
                    "resident connected %5.1f MiB (%.2fx); %zu of %d launches answered\n",
                    qPrintable(s.name), ms, ms / median(floor.launchMs), mib,
                    mib / median(floor.residentMiB), s.launchMs.size(), runs);
    }
    return 0;
}
