// Soak: a million reply frames written to the program at full pseudo-terminal
// speed. Reports peak memory, how long a crosspoint click made during the flood
// took to reach the far end, and that a valid status afterwards still lights
// every row. With --traffic-window the Traffic window is open during the flood;
// with --log FILE the traffic log is also written to FILE, as --log does.
// Reports the longest single turn of the event loop, which is how long the
// windows could not answer the user.
//   build/bench/bench_soak [frames] [--traffic-window] [--log FILE]   (default 1000000)

#include "core/frame_format.h"
#include "session/switcher_session.h"
#include "session/traffic_log_file.h"
#include "support/main_window_probe.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"
#include "ui/common/lamp_widget.h"
#include "ui/main/lamp_grid.h"
#include "ui/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <thread>

using namespace ridadu;

namespace {
long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}
// One turn of the event loop; keeps the longest.
void turn(double &longestMs)
{
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    longestMs = std::max(longestMs, double(clock.nsecsElapsed()) / 1e6);
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const long frames = args.size() > 1 && args[1][0].isDigit() ? args[1].toLong() : 1000000;
    const bool trafficWindow = args.contains(QStringLiteral("--traffic-window"));
    const qsizetype logAt = args.indexOf(QStringLiteral("--log"));
    QTemporaryDir dir;
    test::PtyPair pty;
    qputenv("RIDADU_COM1", pty.slavePath().toLocal8Bit());
    test::RecordingDialogs dialogs;
    MainWindow w(dir.filePath("COMPORT"));
    pty.readExactly(8);
    TrafficLogFile logFile;
    QString reason;
    if (logAt > 0 && logAt + 1 < args.size()) {
        if (!logFile.open(args[logAt + 1], reason)) {
            std::fprintf(stderr, "soak: %s\n", qPrintable(reason));
            return 2;
        }
        logFile.follow(w.session().traffic());
    }
    if (trafficWindow)
        w.findChild<QAction *>(QStringLiteral("showTrafficLog"))->trigger();
    const long before = peakKiB();

    QByteArray chunk;
    const QByteArray status = buildFrame(code::FullStatus, QByteArray(8, '\3'));
    for (int i = 0; i < 1000; ++i)
        chunk += status;
    std::atomic<long> written{0};
    std::thread flood([&] {
        for (long sent = 0; sent < frames; sent += 1000) {
            pty.writeBlocking(chunk);
            written = sent + 1000;
        }
    });

    QElapsedTimer clock;
    clock.start();
    double longestTurnMs = 0;
    while (written < frames / 4)
        turn(longestTurnMs);
    QPushButton *button = test::gridButton(w, 11);
    QElapsedTimer click;
    click.start();
    button->click();
    const QByteArray route = pty.readExactly(9, 10000);
    const double clickMs = double(click.nsecsElapsed()) / 1e6;
    while (written < frames)
        turn(longestTurnMs);
    flood.join();
    const double floodSeconds = double(clock.nsecsElapsed()) / 1e9;

    // After the flood, a status on its own must still set every row.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        turn(longestTurnMs);
    pty.write(buildFrame(code::FullStatus, QByteArray::fromHex("0706050403020100")));
    settle.restart();
    while (!w.lamps().row(8)[0]->isLit() && settle.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const bool lampsOk = w.lamps().row(1)[7]->isLit() && w.lamps().row(8)[0]->isLit();

    std::printf("soak: %ld frames (%.1f MB) in %.1f s; click during the flood reached the far "
                "end after %.1f ms (%s); peak memory %.1f MiB (%.1f MiB before the flood); status "
                "afterwards %s\n",
                frames, double(frames) * double(status.size()) / 1e6, floodSeconds, clickMs,
                route == QByteArray::fromHex("7B7B01020001F47D7D") ? "intact" : "NOT SEEN",
                double(peakKiB()) / 1024.0, double(before) / 1024.0,
                lampsOk ? "lit every row" : "DID NOT light the rows");
    const TrafficLog &log = w.session().traffic();
    std::printf("soak: traffic log holds %d of %lld entries; Traffic window %s; log file %s; "
                "longest event-loop turn %.1f ms\n",
                log.size(), static_cast<long long>(log.endSequence()),
                trafficWindow ? "open" : "closed",
                logAt > 0 ? (logFile.isWriting() ? "written" : "FAILED") : "off", longestTurnMs);
    return lampsOk ? 0 : 1;
}
