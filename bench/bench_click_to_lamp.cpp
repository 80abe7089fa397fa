// Click to lamp: time from a crosspoint click until its lamp is lit, against the
// simulator pacing at 9600 baud, over 100 clicks; beside the floor of the 9-byte
// reply at 960 bytes/s plus the three-tick frame close. Each click comes
// after a pause of 0 to 10 ms, so it lands at a random moment of the receive tick.
//   build/bench/bench_click_to_lamp [clicks]

#include "support/recording_dialogs.h"
#include "support/sim_process.h"
#include "ui/common/lamp_widget.h"
#include "ui/main/lamp_grid.h"
#include "ui/main/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ridadu;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int clicks = argc > 1 ? std::atoi(argv[1]) : 100;
    QTemporaryDir dir;
    test::SimProcess sim;
    if (!sim.start({"--quiet", "--link", dir.filePath("com")})) {
        std::fprintf(stderr, "simulator did not start\n");
        return 1;
    }
    qputenv("RIDADU_COM1", dir.filePath("com").toLocal8Bit());
    test::RecordingDialogs dialogs;
    MainWindow w(dir.filePath("COMPORT"));
    QElapsedTimer wait;
    wait.start();
    while (!w.lamps().row(1)[0]->isLit() && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);

    std::vector<QPushButton *> buttons(100, nullptr);
    for (auto *b : w.findChildren<QPushButton *>("Command1"))
        buttons[std::size_t(b->property("index").toInt())] = b;

    std::vector<double> ms;
    QRandomGenerator phase(20261213);
    for (int i = 0; i < clicks; ++i) {
        const int output = 1 + i % 8;
        const int input = 1 + (i / 8 + output) % 8; // always a change
        LampWidget *lamp = w.lamps().row(output)[std::size_t(input - 1)];
        // A user's click lands at any moment of the receive tick, not right after one.
        QElapsedTimer pause;
        pause.start();
        const qint64 pauseNs = qint64(phase.bounded(10000)) * 1000;
        while (pause.nsecsElapsed() < pauseNs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QElapsedTimer clock;
        clock.start();
        buttons[std::size_t(10 * output + input)]->click();
        while (!lamp->isLit() && clock.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // The program's own frame crosses the pseudo-terminal at once; only the
    // simulator paces, so the floor is its 9-byte reply plus the three-tick close.
    const double floor = 9.0 * 1000.0 / 960.0 + 30.0;
    std::printf("click to lamp over %d clicks: median %.1f ms, 95th percentile %.1f ms; floor "
                "%.1f ms (9 reply bytes at 960 B/s + 3 ticks of 10 ms)\n",
                clicks, ms[ms.size() / 2], ms[ms.size() * 95 / 100], floor);
    return 0;
}
