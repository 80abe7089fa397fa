// What each piece of line traffic is said to mean, for every command and reply
// code and for what the receive path drops; literal bytes in, text out.

#include "model/frame_meaning.h"

#include <QTest>

using namespace ridadu;

namespace {
// Turns a hex literal into the raw bytes of a frame as they are seen on the wire.
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}
} // namespace

// Rows give literal frames and the exact text each meaning function must return. Expected
// checksums follow the same rule: the low byte of code + length + payload, minus 0x10.
class FrameMeaningTest : public QObject {
    Q_OBJECT
private slots:
    void sent_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("meaning");
        // In payload 04 04, the first byte is the zero-based input, so 4 is input 5. The second
        // byte is an output bit mask, and bit 2 is output 3.
        QTest::newRow("route one output")
            << hex("7B7B01020404FB7D7D") << "route input 5 → output 3";
        // Mask 0x13 has bits 0, 1 and 4 set, which are listed as outputs 1, 2 and 5.
        QTest::newRow("route several")
            << hex("7B7B01020213087D7D") << "route input 3 → outputs 1, 2, 5";
        QTest::newRow("route all")
            << hex("7B7B010207FFF97D7D") << "route input 8 → outputs 1, 2, 3, 4, 5, 6, 7, 8";
        QTest::newRow("save preset") << hex("7B7B020107FA7D7D") << "save preset 8";
        QTest::newRow("recall preset") << hex("7B7B030100F47D7D") << "recall preset 1";
        QTest::newRow("connection check") << hex("7B7B120100037D7D") << "connection check";
        // The frame ends at 7D 7D and four zero bytes follow it; the meaning reports them instead
        // of dropping them. Mode byte 01 reads as automatic.
        QTest::newRow("network automatic")
            << hex("7B7B130101057D7D00000000") << "network address: automatic + 4 zero bytes";
        // With mode byte 00, the four bytes C0 A8 01 0A print as dotted decimal. The sum 0x13 +
        // 0x05 + 0x00 + 0xC0 + 0xA8 + 0x01 + 0x0A = 0x18B has low byte 0x8B, and minus 0x10 gives
        // 0x7B.
        QTest::newRow("network static")
            << hex("7B7B130500C0A8010A7B7D7D") << "network address: static 192.168.1.10";
        QTest::newRow("EDID mode enter") << hex("7B7B14020000067D7D") << "enter EDID mode";
        QTest::newRow("EDID mode leave") << hex("7B7B14020101087D7D") << "leave EDID mode";
        // In payload 02 00, input index 2 is input 3, and offset 0x00 is chunk 1 of the 16-byte
        // chunks.
        QTest::newRow("EDID read") << hex("7B7B15020200097D7D") << "EDID read input 3, chunk 1/16";
        // Length 0x12 is 18 bytes: the input, the offset 0x40 and 16 data bytes. 0x40 / 16 = 4,
        // which is shown one-based as chunk 5 of 16.
        QTest::newRow("EDID write") << hex("7B7B18120240000102030405060708090A0B0C0D0E0FD47D7D")
                                    << "EDID write input 3, chunk 5/16";
        // 0x48 is not a multiple of 16, so no chunk number is given and the raw offset is shown
        // instead.
        QTest::newRow("EDID read off the chunk grid")
            << hex("7B7B15020248517D7D") << "EDID read input 3, chunk at offset 0x48";
        // The chip byte is zero-based, so 00 is chip 1, while dev and reg are shown in hex as
        // sent.
        QTest::newRow("register read")
            << hex("7B7B880300A0102B7D7D") << "register read chip 1 dev 0xA0 reg 0x10";
        QTest::newRow("register write")
            << hex("7B7B890400A01055827D7D") << "register write chip 1 dev 0xA0 reg 0x10 = 0x55";
        QTest::newRow("reset") << hex("7B7BAA01019C7D7D") << "reset";
        // The trailing CR LF and the argument's trailing space are left out of the shown text.
        QTest::newRow("text with argument space") << hex("6263200D0A") << "text: bc";
        QTest::newRow("text") << hex("696D730D0A") << "text: ims";
        // The route is still decoded, and a wrong checksum only adds a note. The matching checksum
        // would be 0xFB.
        QTest::newRow("typed frame, bad checksum")
            << hex("7B7B01020404007D7D") << "route input 5 → output 3 (bad checksum)";
        // Checksum 0xFC matches the bytes with the length 3 included. The note compares the length
        // byte with the two payload bytes actually present.
        QTest::newRow("typed frame, wrong length byte")
            << hex("7B7B01030404FC7D7D")
            << "route input 5 → output 3 (length byte says 3, frame has 2)";
        QTest::newRow("unknown code")
            << hex("7B7B4200327D7D") << "command code 0x42, 0 payload bytes";
        // Reset is a known code, but the only payload shown for it elsewhere is 01. A payload of
        // 02 makes the frame malformed instead of "reset".
        QTest::newRow("known code, wrong payload")
            << hex("7B7BAA0102"
                   "9D7D7D")
            << "malformed: command code 0xAA, 1 payload bytes";
        QTest::newRow("raw bytes") << hex("010203") << "not a frame: 3 bytes";
        // A line that holds control bytes (07, 1B) is not shown as text and falls back to a byte
        // count.
        QTest::newRow("control character in a line") << hex("62071B0D0A") << "not a frame: 5 bytes";
    }
    void sent()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, meaning);
        QCOMPARE(sentMeaning(bytes), meaning);
    }

    void received_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("meaning");
        // Mask 0x05 has bits 0 and 2 set, which are outputs 1 and 3.
        QTest::newRow("routed") << hex("7B7B01020205FA7D7D") << "routed: input 3 → outputs 1, 3";
        // Each payload byte is the zero-based input of one output, in output order, written as
        // output←input.
        QTest::newRow("status") << hex("7B7B11080001020304050607257D7D")
                                << "status: 1←1 2←2 3←3 4←4 5←5 6←6 7←7 8←8";
        // A one-byte status still decodes that output (03 is input 4) and says how many of the 8
        // outputs arrived.
        QTest::newRow("short status")
            << hex("7B7B110103057D7D") << "status: 1←4 (short: 1 of 8 outputs)";
        // Replies are decoded even when the checksum is wrong; code 0x14 with no payload would
        // need 0x04.
        QTest::newRow("mode acknowledge, checksum unchecked")
            << hex("7B7B1400EE7D7D") << "mode acknowledged (bad checksum)";
        QTest::newRow("EDID data") << hex("7B7B15120240101112131415161718191A1B1C1D1E1FD17D7D")
                                   << "EDID data input 3, chunk 5/16";
        QTest::newRow("EDID read failed") << hex("7B7B1600067D7D") << "EDID read failed";
        QTest::newRow("EDID written") << hex("7B7B1800087D7D") << "EDID chunk written";
        QTest::newRow("register value")
            << hex("7B7B88040020103FEB7D7D") << "register read chip 1 dev 0x20 reg 0x10 = 0x3F";
        QTest::newRow("unknown reply")
            << hex("7B7B4200327D7D") << "reply code 0x42, 0 payload bytes";
        // This five-byte frame has no length byte, so only its code byte is reported.
        QTest::newRow("five bytes, accepted")
            << hex("7B7B117D7D") << "reply code 0x11, short frame of 5 bytes";
    }
    void received()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, meaning);
        QCOMPARE(receivedMeaning(bytes), meaning);
    }

    void dropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("meaning");
        QTest::newRow("bad closing brace")
            << hex("7B7B01020001F47D7E") << int(DropReason::NotAFrame) << "rejected: not a frame";
        QTest::newRow("text line") << QByteArray("OK\r\n") << int(DropReason::NotAFrame)
                                   << "rejected: not a frame (text: OK)";
        QTest::newRow("short burst")
            << hex("7B7B") << int(DropReason::TooShort) << "rejected: too short";
        // 49 bytes, all 0x7B, is the case the receive path names as too long.
        QTest::newRow("overlong") << QByteArray(49, '\x7B') << int(DropReason::TooLong)
                                  << "rejected: too long, the frame buffer started over";
    }
    void dropped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, reason);
        QFETCH(QString, meaning);
        // The reason is kept as an int in the data table and cast back to DropReason for the call.
        QCOMPARE(droppedMeaning(bytes, DropReason(reason)), meaning);
    }

    void namesJoinTheNumbers()
    {
        IoNames names;
        // The name arrays are zero-based while ports are one-based: inputs[4] is input 5 and
        // outputs[2] is output 3.
        names.inputs[4] = QStringLiteral("Blu-ray");
        names.outputs[2] = QStringLiteral("Projector");
        // The names pointer is optional; when it is given, each named port's name follows its
        // number.
        QCOMPARE(sentMeaning(hex("7B7B01020404FB7D7D"), &names),
                 QStringLiteral("route input 5 Blu-ray → output 3 Projector"));
        QCOMPARE(receivedMeaning(hex("7B7B11080001020304050607257D7D"), &names),
                 QStringLiteral("status: 1←1 2←2 3 Projector←3 4←4 5←5 Blu-ray 6←6 7←7 8←8"));
        // Payload 00 00 00 00 04 00 00 00 sums with the code and length to 0x1D, which gives 0x0D
        // rather than 0x25. The names are still joined in, and the note comes last.
        QCOMPARE(receivedMeaning(hex("7B7B11080000000004000000257D7D"), &names),
                 QStringLiteral("status: 1←1 2←1 3 Projector←1 4←1 5←5 Blu-ray 6←1 7←1 8←1 "
                                "(bad checksum)"));
    }
};

QTEST_APPLESS_MAIN(FrameMeaningTest)
#include "test_frame_meaning.moc"
