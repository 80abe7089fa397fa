// Idle cost: CPU time the program uses while connected to the simulator and
// left alone (the receive timer keeps ticking every 10 ms).
//   build/bench/bench_idle_cost [seconds]   (default 60; offscreen platform)

#include "support/process_cpu.h"
#include "support/sim_process.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace {
// utime + stime of a process, in seconds.
double cpuSecondsOf(qint64 pid)
{
    return double(ridadu::test::cpuTicks(pid)) / double(sysconf(_SC_CLK_TCK));
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    QTemporaryDir dir;
    ridadu::test::SimProcess sim;
    if (!sim.start({"--quiet", "--link", dir.filePath("com")}))
        return 1;
    QProcess program;
    program.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RIDADU_COM1"), dir.filePath("com"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(RIDADU_APP_PATH), {});
    program.waitForStarted();
    QThread::sleep(2); // start-up and the connection check are not idle time
    const double start = cpuSecondsOf(program.processId());
    QThread::sleep(unsigned(seconds));
    const double used = cpuSecondsOf(program.processId()) - start;
    program.kill();
    program.waitForFinished();
    std::printf("idle cost: %.2f s of CPU over %d s connected and idle (%.2f%% of one core)\n",
                used, seconds, 100.0 * used / seconds);
    return 0;
}
