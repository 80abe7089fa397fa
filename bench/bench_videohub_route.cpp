// Videohub route to routing back, beside click to lamp, in one run against the
// simulator pacing at 9600 baud: a panel's route block until the panel reads
// the new routing (the switcher's answer), and a crosspoint click until its
// lamp is lit, each over the same number of routes on the same window.
// Then the cost of idle panels: memory and CPU of this process with 100 panels
// (another process) connected and silent, against none.
//   build/bench/bench_videohub_route [routes each] [idle seconds]   (default 200, 10)

#include "control/videohub_face.h"
#include "control/videohub_server.h"
#include "session/room_setup.h"
#include "support/process_cpu.h"
#include "support/recording_dialogs.h"
#include "support/sim_process.h"
#include "support/videohub_client.h"
#include "ui/common/lamp_widget.h"
#include "ui/main/lamp_grid.h"
#include "ui/main/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace ridadu;

namespace {
void runEventsFor(qint64 ns)
{
    QElapsedTimer pause;
    pause.start();
    while (pause.nsecsElapsed() < ns)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// A user's click or a panel's press lands at any moment of the receive tick.
void randomPause(QRandomGenerator &phase)
{
    runEventsFor(qint64(phase.bounded(10000)) * 1000);
}

void print(const char *what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%s over %zu routes: median %.1f ms, 95th percentile %.1f ms\n", what, ms.size(),
                ms[ms.size() / 2], ms[ms.size() * 95 / 100]);
}

// Resident memory of this process, in KiB.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return -1;
}

// CPU share of one core used by this process over seconds of idling in the
// event loop (sleeping until something happens, as the programs do).
double idleCpuPercent(int seconds)
{
    const double before = test::cpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return (test::cpuSeconds() - before) * 100.0 / seconds;
}
} // namespace

// Child mode: count panels connect to port, read their preludes, then sit idle.
int idlePanels(quint16 port, int count)
{
    std::vector<std::unique_ptr<test::VideohubClient>> panels;
    for (int k = 0; k < count; ++k) {
        panels.push_back(std::make_unique<test::VideohubClient>());
        if (!panels.back()->connectTo(port) || panels.back()->takePrelude().isEmpty())
            return 1;
    }
    std::printf("connected\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--idle-panels") == 0)
        return idlePanels(quint16(std::atoi(argv[2])), std::atoi(argv[3]));
    const int routes = argc > 1 ? std::atoi(argv[1]) : 200;
    const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 10;
    QTemporaryDir dir;
    test::SimProcess sim;
    if (!sim.start({"--quiet", "--link", dir.filePath("com")})) {
        std::fprintf(stderr, "simulator did not start\n");
        return 1;
    }
    qputenv("RIDADU_COM1", dir.filePath("com").toLocal8Bit());
    test::RecordingDialogs dialogs;
    MainWindow w(dir.filePath("COMPORT"));
    RoomSetup room;
    VideohubServer server;
    QString error;
    if (!server.listen(QHostAddress::LocalHost, 0, &error)) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(error));
        return 1;
    }
    VideohubFace face(w.session(), room, server, {QStringLiteral("Bench"), "000000000000"});
    test::VideohubClient panel;
    if (!panel.connectTo(server.serverPort()) || panel.takePrelude().isEmpty()) {
        std::fprintf(stderr, "the panel got no prelude\n");
        return 1;
    }
    QElapsedTimer wait;
    wait.start();
    while (!w.lamps().row(1)[0]->isLit() && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    panel.takeRest(100);

    std::vector<QPushButton *> buttons(100, nullptr);
    for (auto *b : w.findChildren<QPushButton *>("Command1"))
        buttons[std::size_t(b->property("index").toInt())] = b;

    std::vector<double> viaPanel;
    std::vector<double> viaClick;
    QRandomGenerator phase(20261213);
    for (int i = 0; i < 2 * routes; ++i) {
        const int output = 1 + i % 8;
        const int input = 1 + (i / 8 + output) % 8; // always a change
        const bool panelRoutes = i % 2 == 0;
        randomPause(phase);
        QElapsedTimer clock;
        clock.start();
        if (panelRoutes) {
            const QByteArray line =
                QByteArray::number(output - 1) + ' ' + QByteArray::number(input - 1) + '\n';
            const QByteArray routed = "VIDEO OUTPUT ROUTING:\n" + line;
            QByteArray received;
            panel.write("VIDEO OUTPUT ROUTING:\n" + line + '\n');
            // Read as the lamp is watched: at once, with no waiting helper between.
            while (!received.contains(routed) && clock.elapsed() < 3000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                received += panel.socket().readAll();
            }
            viaPanel.push_back(double(clock.nsecsElapsed()) / 1e6);
        } else {
            LampWidget *lamp = w.lamps().row(output)[std::size_t(input - 1)];
            buttons[std::size_t(10 * output + input)]->click();
            while (!lamp->isLit() && clock.elapsed() < 3000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            viaClick.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        panel.socket().readAll();
    }
    print("Videohub route to routing back", viaPanel);
    print("click to lamp", viaClick);

    const long noPanelsKiB = residentKiB();
    const double noPanelsCpu = idleCpuPercent(idleSeconds);
    QProcess panels;
    panels.start(QCoreApplication::applicationFilePath(),
                 {"--idle-panels", QString::number(server.serverPort()), "100"});
    QElapsedTimer connecting;
    connecting.start();
    while (!panels.canReadLine() && connecting.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (server.clients().size() != 1 + 100) { // and the panel that routed
        std::fprintf(stderr, "the idle panels did not connect (%lld of 100): %s\n",
                     qint64(server.clients().size()), panels.readAllStandardError().constData());
        return 1;
    }
    const long panelsKiB = residentKiB();
    const double panelsCpu = idleCpuPercent(idleSeconds);
    std::printf("100 idle panels: %+ld KiB resident; idle CPU %.3f %% of a core against %.3f %% "
                "with none, over %d s each\n",
                panelsKiB - noPanelsKiB, panelsCpu, noPanelsCpu, idleSeconds);
    panels.kill();
    panels.waitForFinished();
    return 0;
}
