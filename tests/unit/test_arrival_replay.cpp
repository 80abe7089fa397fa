// What arrives while the window is being built: read on a thread with its
// times from a real pseudo-terminal, then moved through the assembler as the
// 10 ms tick would have taken it, so noise and a reply stay apart.

#include "core/arrival_recorder.h"
#include "core/arrival_replay.h"
#include "support/pty_pair.h"

#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

using namespace ridadu;

namespace {
// The same reply bytes the traffic window test uses; its full length is expected as one frame in
// every case below.
const QByteArray Status = QByteArray::fromHex("7B7B11080001020304050607257D7D");

struct Outcome {
    QStringList frames;  // dispatched, in hex
    QStringList dropped; // in hex
};

// "at:hex" pieces on the recorder's clock.
std::vector<TimedBytes> pieces(const QStringList &script)
{
    std::vector<TimedBytes> arrivals;
    for (const QString &piece : script) {
        // The part before the colon is the time in ms since the clock started, the part after is
        // the bytes in hex.
        const QStringList parts = piece.split(':');
        arrivals.push_back({parts[0].toLongLong(), QByteArray::fromHex(parts[1].toLatin1())});
    }
    return arrivals;
}

// The program's end of a pseudo-terminal, opened as the port leaves it.
struct OpenLine {
    explicit OpenLine(const test::PtyPair &pty)
        : fd(::open(qPrintable(pty.slavePath()), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        // The clock starts with the open, so arrival times count from it, as the recorder's times
        // do.
        clock.start();
    }
    ~OpenLine()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int fd;
    QElapsedTimer clock;
};

Outcome replay(FrameAssembler &assembler, const QStringList &script, qint64 nowMs)
{
    Outcome outcome;
    replayArrivals(
        assembler, pieces(script), nowMs, 10,
        [&](const RxFrameBuffer &frame, int length) {
            // Upper-case hex, so frames compare directly with Status.toHex().toUpper().
            outcome.frames << QByteArray(reinterpret_cast<const char *>(frame.data()), length)
                                  .toHex()
                                  .toUpper();
        },
        [&](const std::uint8_t *bytes, int length, DropReason) {
            // The reason for dropping is ignored; only which bytes went is compared.
            outcome.dropped
                << QByteArray(reinterpret_cast<const char *>(bytes), length).toHex().toUpper();
        });
    return outcome;
}
} // namespace

class ArrivalReplayTest : public QObject {
    Q_OBJECT
private slots:
    void piecesCloseAsTheTickWouldHave_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<qint64>("nowMs");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<int>("stillOpen");
        const QString status = Status.toHex().toUpper();
        QTest::newRow("a reply alone") << QStringList{"5:" + status} << qint64(100)
                                       << QStringList{status} << QStringList{} << 0;
        QTest::newRow("noise, then the reply 150 ms later")
            << QStringList{"5:0A0B0C", "160:" + status} << qint64(400) << QStringList{status}
            << QStringList{"0A0B0C"} << 0;
        QTest::newRow("long noise is a frame of its own")
            << QStringList{"5:4F4B0D0A0A0B", "160:" + status} << qint64(400)
            << QStringList{"4F4B0D0A0A0B", status} << QStringList{} << 0;
        QTest::newRow("a reply in pieces 20 ms apart is one frame")
            << QStringList{"5:" + status.left(16), "25:" + status.mid(16)} << qint64(100)
            << QStringList{status} << QStringList{} << 0;
        QTest::newRow("pieces 40 ms apart are two")
            << QStringList{"5:" + status, "45:" + status} << qint64(100)
            << QStringList{status, status} << QStringList{} << 0;
        QTest::newRow("quiet since the last piece counts")
            << QStringList{"5:" + status} << qint64(40) << QStringList{status} << QStringList{}
            << 0;
        QTest::newRow("too little quiet yet: left open for the live tick")
            << QStringList{"85:" + status} << qint64(100) << QStringList{} << QStringList{}
            << int(Status.size());
    }
    void piecesCloseAsTheTickWouldHave()
    {
        QFETCH(QStringList, script);
        QFETCH(qint64, nowMs);
        QFETCH(QStringList, frames);
        QFETCH(QStringList, dropped);
        QFETCH(int, stillOpen);
        FrameAssembler assembler;
        const Outcome outcome = replay(assembler, script, nowMs);
        QCOMPARE(outcome.frames, frames);
        QCOMPARE(outcome.dropped, dropped);
        QCOMPARE(assembler.frameLength(), stillOpen);
    }

    // More than the ring holds in one piece: moved in rounds, nothing lost.
    void aPieceLargerThanTheRingLosesNothing()
    {
        FrameAssembler assembler;
        const QByteArray noise(2000, '\x01');
        const Outcome outcome =
            replay(assembler, {"5:" + noise.toHex(), "500:" + Status.toHex()}, 1000);
        // 40 pieces of 49 dropped as too long, the last 40 bytes closed as a frame.
        QCOMPARE(outcome.frames.size(), 2);
        // Every noise byte is either dropped or in the first frame, so none is lost even though
        // the piece is larger than the ring.
        QCOMPARE(outcome.dropped.join(QString()).size() / 2 + outcome.frames[0].size() / 2, 2000);
        // Status, arriving after the noise, still comes out whole and alone.
        QCOMPARE(outcome.frames[1], Status.toHex().toUpper());
    }

    void recorderKeepsPiecesWithTheirTimes()
    {
        test::PtyPair pty;
        OpenLine line(pty);
        QVERIFY(line.fd >= 0);
        // Starts reading the line on its own thread until stop().
        ArrivalRecorder recorder(line.fd, line.clock);
        pty.writeBlocking("noise");
        // A 120 ms gap, so the two writes are read as two pieces.
        QThread::msleep(120);
        pty.writeBlocking(Status);
        // Time for the second piece to be read before stop() returns the pieces.
        QThread::msleep(50);
        const std::vector<TimedBytes> arrivals = recorder.stop();
        QCOMPARE(arrivals.size(), 2u);
        QCOMPARE(arrivals[0].bytes, QByteArray("noise"));
        QCOMPARE(arrivals[1].bytes, Status);
        // At least 100 rather than 120, leaving room for scheduling between the write and the
        // read.
        QVERIFY2(arrivals[1].atMs - arrivals[0].atMs >= 100,
                 qPrintable(QString::number(arrivals[1].atMs - arrivals[0].atMs)));
    }

    // What waits past the limit stays in the kernel, after what was kept.
    void pastTheLimitTheOwnerReadsTheRest()
    {
        test::PtyPair pty;
        OpenLine line(pty);
        QVERIFY(line.fd >= 0);
        ArrivalRecorder recorder(line.fd, line.clock);
        QByteArray sent;
        for (int k = 0; sent.size() < ArrivalRecorder::MaxBytes + 1000; ++k)
            sent += QByteArray::number(k) + ' ';
        pty.writeBlocking(sent); // returns once the kernel holds what the recorder left
        QByteArray received;
        QByteArray kept;
        for (const TimedBytes &piece : recorder.stop())
            kept += piece.bytes;
        char buffer[4096];
        // The descriptor is non-blocking, so the loop ends when nothing is left and read() stops
        // returning bytes.
        for (ssize_t n; (n = ::read(line.fd, buffer, sizeof buffer)) > 0;)
            received.append(buffer, n);
        QCOMPARE(kept.size(), ArrivalRecorder::MaxBytes);
        // What the recorder kept, followed by what the kernel still held, is exactly what was
        // sent, in order.
        QCOMPARE(kept + received, sent);
    }
};

// No widgets, so no GUI application is needed.
QTEST_GUILESS_MAIN(ArrivalReplayTest)
#include "test_arrival_replay.moc"
