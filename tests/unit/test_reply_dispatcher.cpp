// dispatchReply: which frames are accepted and what each reply code does.

#include "replies/reply_dispatcher.h"

#include "core/frame_format.h"

#include <QTest>

using namespace ridadu;

namespace {
// Records each callback as text in the order it is made, so a row checks both which calls come and
// their order.
struct RecordingTarget : ReplyTarget {
    QStringList calls;
    void routed(int output, int input) override
    {
        calls << QStringLiteral("outled %1 %2").arg(output).arg(input);
    }
    void stopWatchdog() override { calls << "stop"; }
    // hexText gives upper-case bytes each followed by a space, trailing space included, as the
    // rows expect.
    void frameAccepted(const QByteArray &frame) override { calls << "text " + hexText(frame); }
    void registerValueRead(int v) override { calls << "reg " + QString::number(v, 16).toUpper(); }
    void edidReadData(const RxFrameBuffer &f) override
    {
        // Byte 6 of the buffer, e.g. 0x42 in the EDID data row, printed as two hex digits.
        calls << QStringLiteral("edid data %1").arg(f[6], 2, 16, QChar('0'));
    }
    void edidReadFailed() override { calls << "edid failed"; }
    void edidWriteAcknowledged() override { calls << "edid ack"; }
};

RxFrameBuffer frameOf(const QByteArray &bytes, RxFrameBuffer base = {})
{
    for (int i = 0; i < bytes.size(); ++i)
        base[std::size_t(i)] = std::uint8_t(bytes[i]);
    return base;
}
} // namespace

class ReplyDispatcherTest : public QObject {
    Q_OBJECT
private slots:
    void actsOnReplyCodes_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QStringList>("calls");
        auto hex = [](const char *h) { return QByteArray::fromHex(h); };
        // frameAccepted comes after the calls the reply code makes.
        QTest::newRow("route to outputs 1 and 3")
            << hex("7B7B01020205007D7D")
            << QStringList{"outled 1 3", "outled 3 3", "text 7B 7B 01 02 02 05 00 7D 7D "};
        // After the eight routes a full status stops the watchdog, then the frame text follows.
        QTest::newRow("full status")
            << hex("7B7B11080001020304050607257D7D")
            << QStringList{"outled 1 1", "outled 2 2",
                           "outled 3 3", "outled 4 4",
                           "outled 5 5", "outled 6 6",
                           "outled 7 7", "outled 8 8",
                           "stop",       "text 7B 7B 11 08 00 01 02 03 04 05 06 07 25 7D 7D "};
        QTest::newRow("input byte above 7 passed on")
            << hex("7B7B010209FF007D7D")
            << QStringList{"outled 1 10", "outled 2 10", "outled 3 10",
                           "outled 4 10", "outled 5 10", "outled 6 10",
                           "outled 7 10", "outled 8 10", "text 7B 7B 01 02 09 FF 00 7D 7D "};
        // The EDID mode reply stops the watchdog and is accepted despite its wrong checksum.
        QTest::newRow("EDID mode ack, wrong checksum")
            << hex("7B7B1400EE7D7D") << QStringList{"stop", "text 7B 7B 14 00 EE 7D 7D "};
        QTest::newRow("register value")
            << hex("7B7B880400A0100F007D7D")
            << QStringList{"reg F", "text 7B 7B 88 04 00 A0 10 0F 00 7D 7D "};
        QTest::newRow("register value AB")
            << hex("7B7B880400A010AB007D7D")
            << QStringList{"reg AB", "text 7B 7B 88 04 00 A0 10 AB 00 7D 7D "};
        QTest::newRow("EDID data")
            << hex("7B7B1512000042007D7D")
            << QStringList{"edid data 42", "text 7B 7B 15 12 00 00 42 00 7D 7D "};
        QTest::newRow("EDID read failed")
            << hex("7B7B1600007D7D") << QStringList{"edid failed", "text 7B 7B 16 00 00 7D 7D "};
        QTest::newRow("EDID write ack")
            << hex("7B7B1800007D7D") << QStringList{"edid ack", "text 7B 7B 18 00 00 7D 7D "};
        // An unknown code reaches the target only through frameAccepted.
        QTest::newRow("unknown code only shown")
            << hex("7B7B5500007D7D") << QStringList{"text 7B 7B 55 00 00 7D 7D "};
        // A rejected frame makes no call at all, not even frameAccepted.
        QTest::newRow("bad closing brace rejected") << hex("7B7B01020001F47D7E") << QStringList{};
        QTest::newRow("bad opening brace rejected") << hex("7A7B01020001F47D7D") << QStringList{};
    }
    void actsOnReplyCodes()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QStringList, calls);
        RecordingTarget target;
        // The length passed is the frame's own size, while the buffer beyond it stays zero.
        dispatchReply(frameOf(frame), int(frame.size()), target);
        QCOMPARE(target.calls, calls);
    }

    void shortStatusReadsLeftoverBytes()
    {
        // A 7-byte status frame: rows 4.. read whatever the buffer still holds.
        RxFrameBuffer leftover = frameOf(QByteArray::fromHex("00000000000000000000000000000000"));
        // Byte 10 set to 5 in the zeroed buffer shows up in the output rows read past the 7-byte
        // frame.
        leftover[10] = 0x05;
        const RxFrameBuffer frame = frameOf(QByteArray::fromHex("7B7B1100007D7D"), leftover);
        RecordingTarget target;
        dispatchReply(frame, 7, target);
        // Only the eight route calls are compared, not the calls after them.
        QCOMPARE(target.calls.mid(0, 8),
                 (QStringList{"outled 1 1", "outled 2 126", "outled 3 126", "outled 4 1",
                              "outled 5 1", "outled 6 1", "outled 7 6", "outled 8 1"}));
    }
};

QTEST_GUILESS_MAIN(ReplyDispatcherTest)
#include "test_reply_dispatcher.moc"
