// Receive-path throughput and the cost of the Receive(Hex) box over a long run.
//   build/bench/bench_receive_path [frames]   (default 1000000)
// Prints: bytes per second through ring, assembler and reply decoder; the cost of
// one frame into the Receive(Hex) box after 1,000 and after N frames; peak memory.
// Also the cost per frame of the traffic log, recorded as the session records
// it, and the memory the full log holds.

#include "core/frame_format.h"
#include "core/hex_text.h"
#include "session/reply_decoder.h"
#include "session/traffic_log.h"
#include "ui/main/lamp_grid.h"
#include "ui/main/received_text_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cstdio>
#include <sys/resource.h>
#include <vector>

using namespace ridadu;

namespace {
struct CountingTarget {
    long lamps = 0, texts = 0;
    void routed(int, int) { ++lamps; }
    void frameAccepted(const QByteArray &frame) { texts += frame.size(); }
};

struct WindowTarget {
    LampGrid *lamps;
    ReceivedTextBox *box;
    void routed(int output, int input) { lamps->showRouting(output, input); }
    void frameAccepted(const QByteArray &frame) { box->appendFrameText(hexText(frame)); }
};

// What the session does with a closed frame, as far as lamps and text go.
template <typename Target> void dispatch(const RxFrameBuffer &frame, int length, Target &t)
{
    const std::optional<Reply> reply = decodeReply(frame, length);
    if (!reply)
        return;
    for (int k = 0; k < 8; ++k)
        if (const int input = reply->inputOfOutput[std::size_t(k)])
            t.routed(k + 1, input);
    t.frameAccepted(QByteArray(reinterpret_cast<const char *>(frame.data()), length));
}

QByteArray statusFrame(int n)
{
    QByteArray payload(8, '\0');
    for (int k = 0; k < 8; ++k)
        payload[k] = char((n + k) % 8);
    return buildFrame(code::FullStatus, payload);
}

template <typename Target> void pump(FrameAssembler &a, Target &t, const QByteArray &frame)
{
    a.ring().put(reinterpret_cast<const std::uint8_t *>(frame.constData()), int(frame.size()));
    for (int i = 0; i < 4; ++i)
        a.tick([&](const RxFrameBuffer &f, int len) { dispatch(f, len, t); });
}

long residentKiB()
{
    FILE *statm = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * 4;
}

// Ring, assembler and reply decoder, with the session's logging or without;
// nanoseconds per frame.
double nanosPerFrame(long frames, TrafficLog *log)
{
    FrameAssembler a;
    CountingTarget t;
    std::vector<QByteArray> distinct;
    for (int n = 0; n < 64; ++n)
        distinct.push_back(statusFrame(n));
    QElapsedTimer clock;
    clock.start();
    for (long i = 0; i < frames; ++i) {
        const QByteArray &frame = distinct[std::size_t(i % 64)];
        a.ring().put(reinterpret_cast<const std::uint8_t *>(frame.constData()), int(frame.size()));
        for (int k = 0; k < 4; ++k)
            a.tick(
                [&](const RxFrameBuffer &f, int len) {
                    if (log)
                        log->recordReceived(QByteArrayView(f.data(), len));
                    dispatch(f, len, t);
                },
                [&](const std::uint8_t *bytes, int len, DropReason reason) {
                    if (log)
                        log->recordDropped(QByteArrayView(bytes, len), reason);
                });
    }
    return double(clock.nsecsElapsed()) / double(frames);
}

double microsPerFrame(FrameAssembler &a, WindowTarget &t, int frames, int offset)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < frames; ++i)
        pump(a, t, statusFrame(offset + i));
    return double(clock.nsecsElapsed()) / 1000.0 / frames;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long total = argc > 1 ? std::atol(argv[1]) : 1000000;

    // 1. Ring, assembler and reply decoder alone.
    {
        FrameAssembler a;
        CountingTarget t;
        const QByteArray frame = statusFrame(3);
        const long frames = 2000000;
        QElapsedTimer clock;
        clock.start();
        for (long i = 0; i < frames; ++i)
            pump(a, t, frame);
        const double secs = double(clock.nsecsElapsed()) / 1e9;
        std::printf(
            "receive path: %.1f MB/s (%.2f M frames/s, %ld frames of %lld bytes; 4 ticks each)\n",
            double(frames) * double(frame.size()) / secs / 1e6, double(frames) / secs / 1e6, frames,
            static_cast<long long>(frame.size()));
    }

    // 2. The same with the traffic log on, as the session runs it.
    {
        const long frames = 1000000;
        const double without = nanosPerFrame(frames, nullptr);
        const long residentBefore = residentKiB();
        TrafficLog log;
        const double with = nanosPerFrame(frames, &log);
        std::printf("traffic log: %.0f ns/frame with it, %.0f ns/frame without (%ld frames); "
                    "the full log (%d entries) holds %.1f MiB\n",
                    with, without, frames, log.size(),
                    double(residentKiB() - residentBefore) / 1024.0);
    }

    // 3. Into the real lamps and Receive(Hex) box.
    QWidget window;
    WindowTarget t;
    t.lamps = new LampGrid(&window);
    t.box = new ReceivedTextBox(&window);
    t.box->resize(337, 257);
    window.show();
    FrameAssembler a;
    long done = 0;
    for (; done < 1000; ++done)
        pump(a, t, statusFrame(int(done)));
    const double early = microsPerFrame(a, t, 2000, int(done));
    done += 2000;
    QElapsedTimer clock;
    clock.start();
    for (; done < total; ++done) {
        pump(a, t, statusFrame(int(done)));
        if (done % 50000 == 0)
            QCoreApplication::processEvents();
    }
    const double bulk = double(clock.nsecsElapsed()) / 1e3 / double(total);
    const double late = microsPerFrame(a, t, 2000, int(done));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "Receive(Hex) box: %.1f us/frame after 1,000 frames, %.1f us/frame after %ld frames "
        "(ratio %.2f); bulk average %.1f us/frame\n",
        early, late, total, late / early, bulk);
    std::printf("peak memory: %.1f MiB after %ld frames (history kept: %d paragraphs)\n",
                double(usage.ru_maxrss) / 1024.0, total, t.box->document()->blockCount());
    return 0;
}
