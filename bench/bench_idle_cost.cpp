// Idle cost: CPU time used while connected to the simulator and left alone,
// measured side by side in one run for
//   - the program (main window, offscreen platform), whose receive tick sleeps
//     while no frame is open and no byte waits;
//   - a bare switcher session, the same;
//   - a bare switcher session whose tick is kept running every 10 ms, as the
//     program did before the tick learned to sleep.
//   build/bench/bench_idle_cost [seconds]   (default 60)

#include "session/switcher_session.h"
#include "support/process_cpu.h"
#include "support/sim_process.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

using namespace ridadu;

namespace {
// utime + stime of a process, in seconds.
double cpuSecondsOf(qint64 pid)
{
    return double(test::cpuTicks(pid)) / double(sysconf(_SC_CLK_TCK));
}

// Child mode: a session on devicePath, optionally ticking all the time.
int runSession(const QString &devicePath, bool keepTicking)
{
    SwitcherSession session;
    if (!session.openDevice(devicePath).ok)
        return 1;
    session.checkConnection(false);
    QTimer tick;
    if (keepTicking) {
        QObject::connect(&tick, &QTimer::timeout, &session, &SwitcherSession::receiveTick);
        tick.setTimerType(Qt::PreciseTimer);
        tick.start(SwitcherSession::ReceiveTickMs);
    }
    return QCoreApplication::exec();
}

struct Subject {
    Subject(const char *n, QStringList a) : name(n), arguments(std::move(a)) {}
    const char *name;
    QStringList arguments; // empty: the program itself
    test::SimProcess sim;
    QProcess process;
    double start = 0;
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--session") == 0)
        return runSession(QString::fromLocal8Bit(argv[2]),
                          argc > 3 && std::strcmp(argv[3], "--keep-ticking") == 0);

    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    QTemporaryDir dir;
    std::array<std::unique_ptr<Subject>, 3> subjects;
    subjects[0] = std::make_unique<Subject>("program, tick sleeps when idle", QStringList{});
    subjects[1] =
        std::make_unique<Subject>("session, tick sleeps when idle", QStringList{"--session"});
    subjects[2] = std::make_unique<Subject>("session, tick kept running",
                                            QStringList{"--session", "", "--keep-ticking"});
    int n = 0;
    for (auto &s : subjects) {
        const QString link = dir.filePath(QStringLiteral("com%1").arg(++n));
        if (!s->sim.start({"--quiet", "--link", link}))
            return 1;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("RIDADU_COM1"), link);
        s->process.setProcessEnvironment(env);
        s->process.setWorkingDirectory(dir.path());
        if (s->arguments.isEmpty()) {
            s->process.start(QStringLiteral(RIDADU_APP_PATH), {});
        } else {
            QStringList arguments = s->arguments;
            if (arguments.size() == 1)
                arguments << link;
            else
                arguments[1] = link;
            s->process.start(QCoreApplication::applicationFilePath(), arguments);
        }
        s->process.waitForStarted();
    }
    QThread::sleep(2); // start-up and the connection check are not idle time
    for (auto &s : subjects)
        s->start = cpuSecondsOf(s->process.processId());
    QThread::sleep(unsigned(seconds));
    for (auto &s : subjects) {
        const double used = cpuSecondsOf(s->process.processId()) - s->start;
        std::printf("idle cost, %s: %.2f s of CPU over %d s connected and idle (%.2f%% of one "
                    "core)\n",
                    s->name, used, seconds, 100.0 * used / seconds);
        s->process.kill();
        s->process.waitForFinished();
    }
    return 0;
}
