// The ring and the frame assembler: frames close after three quiet ticks,
// whatever way their bytes were delivered.

#include "core/frame_assembler.h"

#include <QTest>

#include <vector>

using namespace ridadu;

namespace {
// Copies each dispatched frame into a QByteArray so the frames can be compared after the ticks
// have run.
struct Dispatched {
    std::vector<QByteArray> frames;
};

// Puts the bytes into the assembler's ring; the count put() returns is not checked here.
void deliver(FrameAssembler &a, const QByteArray &bytes)
{
    a.ring().put(reinterpret_cast<const std::uint8_t *>(bytes.constData()), int(bytes.size()));
}

void ticks(FrameAssembler &a, Dispatched &d, int n)
{
    for (int i = 0; i < n; ++i)
        a.tick([&](const RxFrameBuffer &f, int len) {
            // Only the first len bytes of the frame buffer are copied.
            d.frames.emplace_back(reinterpret_cast<const char *>(f.data()), len);
        });
}
} // namespace

class ReceivePathTest : public QObject {
    Q_OBJECT
private slots:
    // Each step is a delivery of hex bytes, or "." for one tick; the tick after a
    // delivery moves its bytes, the ones after that are quiet.
    void framesCloseAfterThreeQuietTicks_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("expected");
        // A 15-byte frame shared with the reply tests.
        const QString status = "7B7B11080001020304050607257D7D";
        QTest::newRow("one delivery") << QStringList{status} << QStringList{status};
        // Two deliveries before any tick are moved by the same tick and form one frame.
        QTest::newRow("split in one tick")
            << QStringList{status.left(10), status.mid(10)} << QStringList{status};
        // The first "." moves the first part and the second is one quiet tick, too few to close
        // the frame.
        QTest::newRow("split across two ticks")
            << QStringList{status.left(10), ".", ".", status.mid(10)} << QStringList{status};
        // One moving tick and three quiet ones close the 4-byte frame, which is dropped, and the
        // next frame begins empty.
        QTest::newRow("four bytes discarded, next starts fresh")
            << QStringList{"7B7B0102", ".", ".", ".", ".", "7B7B1400EE7D7D"}
            << QStringList{"7B7B1400EE7D7D"};
        QTest::newRow("three quiet ticks split a transmission")
            << QStringList{"7B7B1400EE7D7D", ".", ".", ".", ".", "7B7B1400EE7D7D"}
            << QStringList{"7B7B1400EE7D7D", "7B7B1400EE7D7D"};
        // One moving tick leaves two quiet ones before the rest arrives, so the frame stays open
        // and the pieces join.
        QTest::newRow("two quiet ticks do not")
            << QStringList{"7B7B1400", ".", ".", ".", "EE7D7D"} << QStringList{"7B7B1400EE7D7D"};
    }
    void framesCloseAfterThreeQuietTicks()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, expected);
        FrameAssembler a;
        Dispatched d;
        for (const QString &step : script) {
            if (step == ".")
                ticks(a, d, 1);
            else
                deliver(a, QByteArray::fromHex(step.toLatin1()));
        }
        // Ten trailing ticks close whatever is still open.
        ticks(a, d, 10);
        QStringList got;
        for (const auto &f : d.frames)
            got << QString::fromLatin1(f.toHex().toUpper());
        QCOMPARE(got, expected);
    }

    void dispatchesOnTheThirdQuietTick()
    {
        FrameAssembler a;
        Dispatched d;
        deliver(a, QByteArray::fromHex("7B7B1400EE7D7D"));
        // After these three ticks quietTicks reaches 2 and nothing is dispatched.
        ticks(a, d, 3); // moving tick + two quiet ticks
        QVERIFY(d.frames.empty());
        ticks(a, d, 1);
        QCOMPARE(d.frames.size(), 1u);
        // Dispatching resets both the frame length and the quiet count to 0.
        QCOMPARE(a.frameLength(), 0);
        QCOMPARE(a.quietTicks(), 0);
    }

    // The expected lengths fit a frame index that restarts at 0 after 49 bytes: 53 − 49 = 4 and 54
    // − 49 = 5.
    void overlongFramesWrap_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("closedLength");
        QTest::newRow("49 bytes wrap to nothing") << 49 << 0;
        QTest::newRow("53 bytes leave 4") << 53 << 4;
        QTest::newRow("54 bytes leave 5") << 54 << 5;
    }
    void overlongFramesWrap()
    {
        QFETCH(int, count);
        QFETCH(int, closedLength);
        FrameAssembler a;
        Dispatched d;
        deliver(a, QByteArray(count, '\x7B'));
        ticks(a, d, 1);
        QCOMPARE(a.frameLength(), closedLength);
        ticks(a, d, 5);
        // A closed frame is dispatched only when it has at least 5 bytes, so 4 bytes are dropped.
        QCOMPARE(d.frames.size(), closedLength >= 5 ? 1u : 0u);
        // The next bytes start at index 0.
        deliver(a, QByteArray::fromHex("7B7B1400EE7D7D"));
        ticks(a, d, 5);
        // The last dispatched frame must be exactly the 7 new bytes, showing no leftover from the
        // wrapped frame.
        QCOMPARE(d.frames.back().toHex().toUpper(), QByteArray("7B7B1400EE7D7D"));
    }

    void fullRingKeepsWhatIsWaiting()
    {
        RxRing ring;
        QByteArray first(511, '\0');
        for (int i = 0; i < 511; ++i)
            first[i] = char(i);
        QCOMPARE(ring.put(reinterpret_cast<const std::uint8_t *>(first.constData()), 511), 511);
        const std::uint8_t more = 0xEE;
        // The ring accepts at most 511 bytes; a put into a full ring returns 0 and leaves the
        // waiting bytes as they were.
        QCOMPARE(ring.put(&more, 1), 0);
        QCOMPARE(ring.count(), 511);
        for (int i = 0; i < 511; ++i)
            QCOMPARE(ring.takeByte(), std::uint8_t(i));
        QCOMPARE(ring.count(), 0);
        // takeByte on an empty ring returns 0.
        QCOMPARE(ring.takeByte(), std::uint8_t(0));
    }

    void oversizedDeliveryKeepsFirst511()
    {
        RxRing ring;
        QByteArray big(600, '\x11');
        big[510] = '\x22';
        big[511] = '\x33';
        // Only the first 511 bytes are kept: index 510 (0x22) is the last byte read, and 0x33 at
        // index 511 is dropped.
        QCOMPARE(ring.put(reinterpret_cast<const std::uint8_t *>(big.constData()), 600), 511);
        std::uint8_t last = 0;
        while (ring.count() > 0)
            last = ring.takeByte();
        QCOMPARE(last, std::uint8_t(0x22));
    }

    void ringWrapsAround()
    {
        RxRing ring;
        // Five rounds of 300 bytes put 1500 bytes through a ring that holds 511, so both positions
        // wrap past the end of the storage.
        for (int round = 0; round < 5; ++round) {
            QByteArray chunk(300, char(round));
            ring.put(reinterpret_cast<const std::uint8_t *>(chunk.constData()), 300);
            QCOMPARE(ring.count(), 300);
            for (int i = 0; i < 300; ++i)
                QCOMPARE(ring.takeByte(), std::uint8_t(round));
        }
    }
};

QTEST_GUILESS_MAIN(ReceivePathTest)
#include "test_receive_path.moc"
