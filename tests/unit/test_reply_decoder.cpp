// decodeReply: which frames are accepted and what each reply code says.

#include "session/reply_decoder.h"

#include <QTest>

using namespace ridadu;

namespace {
// The reply as a list of facts, in the order the session acts on them.
QStringList factsOf(const std::optional<Reply> &reply)
{
    // A rejected frame gives an empty list, the form rows expect for bad braces.
    if (!reply)
        return {};
    QStringList facts;
    // An output whose input is 0 has no fact; e.g. the route row reports only outputs 1 and 3,
    // both from input 3.
    for (int k = 0; k < 8; ++k)
        if (const int input = reply->inputOfOutput[std::size_t(k)])
            facts << QStringLiteral("outled %1 %2").arg(k + 1).arg(input);
    switch (reply->kind) {
    case Reply::Kind::Routed:
        break;
    case Reply::Kind::FullStatus:
        facts << "status";
        break;
    case Reply::Kind::EdidModeAck:
        facts << "edid mode";
        break;
    case Reply::Kind::EdidData:
        // The first EDID value as two hex digits, so 0x42 becomes "42".
        facts << QStringLiteral("edid data %1").arg(reply->edidValues[0], 2, 16, QChar('0'));
        break;
    case Reply::Kind::EdidReadFailed:
        facts << "edid failed";
        break;
    case Reply::Kind::EdidWriteAck:
        facts << "edid ack";
        break;
    case Reply::Kind::RegisterValue:
        // Upper-case hex without padding, so 0x0F becomes "F" and 0xAB "AB".
        facts << "reg " + QString::number(reply->registerValue, 16).toUpper();
        break;
    case Reply::Kind::Other:
        facts << "only shown";
        break;
    }
    return facts;
}

// Copies bytes over base and leaves the rest of base as it was, so a test can seed what lies past
// the end of the frame.
RxFrameBuffer frameOf(const QByteArray &bytes, RxFrameBuffer base = {})
{
    for (int i = 0; i < bytes.size(); ++i)
        base[std::size_t(i)] = std::uint8_t(bytes[i]);
    return base;
}
} // namespace

class ReplyDecoderTest : public QObject {
    Q_OBJECT
private slots:
    void decodesReplyCodes_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QStringList>("facts");
        auto hex = [](const char *h) { return QByteArray::fromHex(h); };
        QTest::newRow("route to outputs 1 and 3")
            << hex("7B7B01020205007D7D") << QStringList{"outled 1 3", "outled 3 3"};
        QTest::newRow("full status")
            << hex("7B7B11080001020304050607257D7D")
            << QStringList{"outled 1 1", "outled 2 2", "outled 3 3", "outled 4 4", "outled 5 5",
                           "outled 6 6", "outled 7 7", "outled 8 8", "status"};
        // Every output is reported with input 10, showing that the input numbers are passed on
        // without a range check.
        QTest::newRow("input byte above 7 passed on")
            << hex("7B7B010209FF007D7D")
            << QStringList{"outled 1 10", "outled 2 10", "outled 3 10", "outled 4 10",
                           "outled 5 10", "outled 6 10", "outled 7 10", "outled 8 10"};
        // This code is accepted although its checksum is wrong.
        QTest::newRow("EDID mode ack, wrong checksum")
            << hex("7B7B1400EE7D7D") << QStringList{"edid mode"};
        QTest::newRow("register value") << hex("7B7B880400A0100F007D7D") << QStringList{"reg F"};
        QTest::newRow("register value AB")
            << hex("7B7B880400A010AB007D7D") << QStringList{"reg AB"};
        QTest::newRow("EDID data") << hex("7B7B1512000042007D7D") << QStringList{"edid data 42"};
        QTest::newRow("EDID read failed") << hex("7B7B1600007D7D") << QStringList{"edid failed"};
        QTest::newRow("EDID write ack") << hex("7B7B1800007D7D") << QStringList{"edid ack"};
        QTest::newRow("unknown code only shown")
            << hex("7B7B5500007D7D") << QStringList{"only shown"};
        // A frame that differs from an accepted one only in its last byte, or in its first, is
        // rejected.
        QTest::newRow("bad closing brace rejected") << hex("7B7B01020001F47D7E") << QStringList{};
        QTest::newRow("bad opening brace rejected") << hex("7A7B01020001F47D7D") << QStringList{};
    }
    void decodesReplyCodes()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QStringList, facts);
        // The length given is the frame's own size, not the buffer's.
        QCOMPARE(factsOf(decodeReply(frameOf(frame), int(frame.size()))), facts);
    }

    void shortStatusReadsLeftoverBytes()
    {
        // A 7-byte status frame: rows 4.. read whatever the buffer still holds.
        RxFrameBuffer leftover = frameOf(QByteArray::fromHex("00000000000000000000000000000000"));
        // Byte 10 set to 5 stands out from the zeroed buffer, so the expected facts show which
        // rows read past the 7-byte frame.
        leftover[10] = 0x05;
        const RxFrameBuffer frame = frameOf(QByteArray::fromHex("7B7B1100007D7D"), leftover);
        // Only the eight output facts are compared, not whatever follows them.
        QCOMPARE(factsOf(decodeReply(frame, 7)).mid(0, 8),
                 (QStringList{"outled 1 1", "outled 2 126", "outled 3 126", "outled 4 1",
                              "outled 5 1", "outled 6 1", "outled 7 6", "outled 8 1"}));
    }
};

QTEST_GUILESS_MAIN(ReplyDecoderTest)
#include "test_reply_decoder.moc"
