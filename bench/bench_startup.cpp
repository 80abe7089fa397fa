// Start-up: time from launching ridadu8r8 until its connection check is on the
// wire, beside a minimal Qt Widgets program that opens a window, in one run.
//   build/bench/bench_startup [runs]   (default 20; offscreen platform)

#include "support/pty_pair.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double launchMinimal(const QStringList &arguments)
{
    QProcess p;
    QElapsedTimer clock;
    clock.start();
    p.start(QStringLiteral(RIDADU_MINIMAL_WINDOW_PATH), arguments);
    p.waitForReadyRead(10000);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    p.waitForFinished(10000);
    return ms;
}

double launchProgram(const QString &workDir)
{
    ridadu::test::PtyPair pty;
    QProcess p;
    p.setWorkingDirectory(workDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RIDADU_COM1"), pty.slavePath());
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    p.start(QStringLiteral(RIDADU_APP_PATH), {});
    const QByteArray check = pty.readExactly(8, 10000);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    p.kill();
    p.waitForFinished(5000);
    return check.size() >= 8 ? ms : -1;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
    QTemporaryDir work;
    std::vector<double> minimal, labelled, program;
    for (int i = 0; i < runs; ++i) {
        minimal.push_back(launchMinimal({}));
        labelled.push_back(launchMinimal({QStringLiteral("--label")}));
        program.push_back(launchProgram(work.path()));
    }
    std::printf("start-up over %d runs (median): minimal Qt Widgets window %.1f ms; the same with "
                "one label %.1f ms; ridadu8r8 to connection check on the wire %.1f ms\n",
                runs, median(minimal), median(labelled), median(program));
    return 0;
}
