// Wall time of a full EDID download and a full read through the program, against
// the simulator pacing its replies at 9600 baud, beside the floor that the wire
// and the frame-closing rule allow.
//   build/bench/bench_edid_transfer [runs] [path/to/ridadu-sim]   (default 5 runs,
//   the simulator beside this build's bench folder)
// Floor: every byte both ways at 960 bytes per second, plus three 10 ms receive
// ticks before each reply frame is closed.

#include "core/frame_format.h"
#include "model/edid_grid.h"
#include "session/edid_transfer.h"
#include "session/switcher_session.h"
#include "ui/common/dialogs.h"
#include "ui/edid/edid_window.h"
#include "ui/main/main_window.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ridadu;

namespace {
constexpr int Blocks = 16;
constexpr double WireBytesPerSecond = 960.0;
constexpr double TicksPerReply = 3 * 0.010;
constexpr int ChunkBytes = 25, WriteAckBytes = 7, ReadRequestBytes = 9, ReadReplyBytes = 25;

class SilentDialogs final : public Dialogs {
public:
    void message(QWidget *, const QString &text, const QString &, const QString &) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++messages;
    }
    QString openFileName(QWidget *, const QString &, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &, const QString &, QString *) override
    {
        return {};
    }
    int execModal(QDialog *) override { return 0; }
    int messages = 0;
};

EdidImage benchImage()
{
    EdidImage image{};
    const std::uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(std::begin(header), std::end(header), image.begin());
    unsigned sum = 0;
    for (int i = 8; i < EdidSize - 1; ++i)
        image[std::size_t(i)] = std::uint8_t(i * 29);
    for (int i = 0; i < EdidSize - 1; ++i)
        sum += image[std::size_t(i)];
    image[EdidSize - 1] = std::uint8_t(256 - sum % 256);
    return image;
}

// Runs the event loop until done() holds or the deadline passes. The program's
// receive tick sleeps while the line is quiet, so a 1 ms timer wakes the loop.
template <typename Done> bool runEventsUntil(Done done, int timeoutMs)
{
    QTimer wake;
    wake.start(1);
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// Presses the button and waits until the status reads done; seconds, or -1.
double timeTransfer(EdidWindow &w, const char *button, const QString &done)
{
    QElapsedTimer clock;
    clock.start();
    w.findChild<QPushButton *>(QLatin1String(button))->click();
    if (!runEventsUntil([&] { return w.statusText() == done; }, 20000))
        return -1;
    return double(clock.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QString simPath =
        argc > 2 ? QString::fromLocal8Bit(argv[2])
                 : QCoreApplication::applicationDirPath() + QStringLiteral("/../sim/ridadu-sim");

    QProcess sim;
    sim.setProcessChannelMode(QProcess::SeparateChannels);
    sim.setStandardErrorFile(QProcess::nullDevice());
    sim.start(simPath, {QStringLiteral("--quiet")});
    if (!sim.waitForReadyRead(10000)) {
        std::fprintf(stderr, "cannot start %s: %s\n", qPrintable(simPath),
                     qPrintable(sim.errorString()));
        return 1;
    }
    while (!sim.canReadLine() && sim.waitForReadyRead(1000)) {
    }
    const QByteArray device = sim.readLine().trimmed();
    qputenv("RIDADU_COM1", device);

    SilentDialogs dialogs;
    setDialogs(&dialogs);
    QTemporaryDir dir;
    int result = 0;
    {
        MainWindow main(dir.filePath(QStringLiteral("COMPORT")));
        if (!main.portIsOpen()) {
            std::fprintf(stderr, "cannot open %s\n", device.constData());
            return 1;
        }
        // Let the start-up check and the mode acknowledge land as frames of their own.
        main.session().sendBytes(buildFrame(code::EdidMode, {0x00, 0x00}));
        runEventsUntil([] { return false; }, 500);
        EdidWindow window(main.edidTransfer(), &main);
        for (auto *option : window.findChildren<QRadioButton *>(QStringLiteral("Option1")))
            if (option->property("index").toInt() == 2)
                option->click();
        const EdidImage image = benchImage();

        std::vector<double> downloads, reads;
        for (int run = 0; run < runs; ++run) {
            window.setGridText(fileLoadLayout(image));
            downloads.push_back(timeTransfer(window, "DownloadBtn", QStringLiteral("Write OK!")));
            reads.push_back(timeTransfer(window, "ReadEDIDBtn", QStringLiteral("Read EDID OK!")));
            if (downloads.back() < 0 || reads.back() < 0 || window.gridText().isEmpty()) {
                std::fprintf(stderr, "run %d did not finish\n", run + 1);
                result = 1;
                break;
            }
        }
        main.session().sendBytes(buildFrame(code::EdidMode, {0x01, 0x01}));
        QCoreApplication::processEvents();

        if (result == 0) {
            // The pseudo-terminal carries the program's own frames instantly; only the
            // simulator paces, so the second floor counts the reply bytes alone.
            const double downloadFloor =
                Blocks * ((ChunkBytes + WriteAckBytes) / WireBytesPerSecond + TicksPerReply);
            const double readFloor =
                Blocks * ((ReadRequestBytes + ReadReplyBytes) / WireBytesPerSecond + TicksPerReply);
            const double downloadPaced =
                Blocks * (WriteAckBytes / WireBytesPerSecond + TicksPerReply);
            const double readPaced = Blocks * (ReadReplyBytes / WireBytesPerSecond + TicksPerReply);
            const double d = median(downloads), r = median(reads);
            std::printf("EDID transfer, simulator paced at 9600 baud, median of %d runs\n", runs);
            std::printf("  download: %.3f s (min %.3f)  floor %.3f s, ratio %.2f;"
                        "  replies-only floor %.3f s, ratio %.2f\n",
                        d, *std::min_element(downloads.begin(), downloads.end()), downloadFloor,
                        d / downloadFloor, downloadPaced, d / downloadPaced);
            std::printf("  read:     %.3f s (min %.3f)  floor %.3f s, ratio %.2f;"
                        "  replies-only floor %.3f s, ratio %.2f\n",
                        r, *std::min_element(reads.begin(), reads.end()), readFloor, r / readFloor,
                        readPaced, r / readPaced);
        }
    }
    setDialogs(nullptr);
    sim.terminate();
    sim.waitForFinished(5000);
    return result == 0 && dialogs.messages == 0 ? 0 : 1;
}
