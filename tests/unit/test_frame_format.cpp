// Frame building, echo and hex renderings, and Send(Hex) parsing, against the
// literal bytes of the switcher's documented frames.

#include "core/frame_format.h"
#include "core/hex_text.h"

#include <QTest>

using namespace ridadu;

// Each slot pair below is a Qt data-driven test: the _data slot adds columns and named rows, and
// the slot of the same name runs once per row, fetching the columns by name.
class FrameFormatTest : public QObject {
    Q_OBJECT
private slots:
    void buildsDocumentedFrames_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("expected");
        // The lambda turns each hex literal into raw bytes, so every row reads as the bytes on the
        // wire.
        auto hex = [](const char *h) { return QByteArray::fromHex(h); };
        // In every expected frame here, the byte before the closing 7D 7D is the low byte of code
        // + length + payload, minus 0x10. For the connection check, 0x12 + 0x01 + 0x00 = 0x13, and
        // minus 0x10 gives 0x03.
        QTest::newRow("connection check") << 0x12 << hex("00") << hex("7B7B120100037D7D");
        QTest::newRow("reset") << 0xAA << hex("01") << hex("7B7BAA01019C7D7D");
        // Payload 00 01 selects input 1 with output bit 0. The sum 0x01 + 0x02 + 0x00 + 0x01 =
        // 0x04, and minus 0x10 wraps to 0xF4.
        QTest::newRow("route in1 out1") << 0x01 << hex("0001") << hex("7B7B01020001F47D7D");
        QTest::newRow("route in5 out3") << 0x01 << hex("0404") << hex("7B7B01020404FB7D7D");
        // 0x01 + 0x02 + 0x07 + 0x80 = 0x8A, and minus 0x10 gives 0x7A. The row pins the 8-bit
        // arithmetic for a sum that crosses 0x80.
        QTest::newRow("checksum wraps") << 0x01 << hex("0780") << hex("7B7B010207807A7D7D");
        QTest::newRow("register read") << 0x88 << hex("00A010") << hex("7B7B880300A0102B7D7D");
        QTest::newRow("register write") << 0x89 << hex("00A01055") << hex("7B7B890400A01055827D7D");
        // Here the sum is 0x17D, which overflows a byte. Only its low byte 0x7D is kept, and minus
        // 0x10 it becomes 0x6D.
        QTest::newRow("register write chip 8")
            << 0x89 << hex("07984C05") << hex("7B7B890407984C056D7D7D");
        QTest::newRow("EDID mode enter") << 0x14 << hex("0000") << hex("7B7B14020000067D7D");
        QTest::newRow("EDID mode leave") << 0x14 << hex("0101") << hex("7B7B14020101087D7D");
        QTest::newRow("route all in8") << 0x01 << hex("07FF") << hex("7B7B010207FFF97D7D");
        QTest::newRow("recall mode1") << 0x03 << hex("00") << hex("7B7B030100F47D7D");
        QTest::newRow("save mode8") << 0x02 << hex("07") << hex("7B7B020107FA7D7D");
    }
    void buildsDocumentedFrames()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, expected);
        // Both sides are compared as spaced upper-case hex, so a failure prints readable bytes
        // instead of raw binary.
        QCOMPARE(buildFrame(std::uint8_t(code), payload).toHex(' ').toUpper(),
                 expected.toHex(' ').toUpper());
    }

    void connectFrameIsTheConstant()
    {
        // connectFrame must equal what buildFrame yields for code 0x12 with payload 00, as in the
        // first row above.
        QCOMPARE(connectFrame(), QByteArray::fromHex("7B7B120100037D7D"));
    }

    void textLineEndsInCrLf()
    {
        // The text goes out as its ASCII bytes followed by CR LF. A trailing space, as in "bc ",
        // is kept rather than trimmed.
        QCOMPARE(buildTextLine("ims"), QByteArray::fromHex("696D730D0A"));
        QCOMPARE(buildTextLine("bc "), QByteArray::fromHex("6263200D0A"));
    }

    void echoText_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("expected");
        QTest::newRow("connect") << QByteArray::fromHex("7B7B120100037D7D")
                                 << "7B 7B 12 01 00 03 7D 7D";
        QTest::newRow("leading zeros")
            << QByteArray::fromHex("7B7B01020001F47D7D") << "7B 7B 01 02 00 01 F4 7D 7D";
        // The row pins that every byte but the last is shown with two digits, so 0A prints as "0A"
        // while a final 05 prints as "5".
        QTest::newRow("last byte has no leading zero") << QByteArray::fromHex("0A05") << "0A 5";
    }
    void echoText()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, expected);
        QCOMPARE(ridadu::echoText(frame), expected);
    }

    void hexTextHasTrailingSpace()
    {
        const std::uint8_t bytes[] = {0x0A, 0xFF, 0x7B};
        // Unlike echoText, hexText puts a space after every byte, the last one included. A count
        // of zero gives a null QString.
        QCOMPARE(hexText(bytes, 3), QStringLiteral("0A FF 7B "));
        QCOMPARE(hexText(bytes, 0), QString());
    }

    void acceptance_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("route reply") << QByteArray::fromHex("7B7B01020205007D7D") << true;
        // Code 0x14 with no payload would sum to 0x04, not 0xEE. The frame is still accepted, so
        // acceptance does not test the checksum.
        QTest::newRow("wrong checksum still accepted")
            << QByteArray::fromHex("7B7B1400EE7D7D") << true;
        QTest::newRow("bad closing brace") << QByteArray::fromHex("7B7B01020001F47D7E") << false;
        QTest::newRow("bad opening brace") << QByteArray::fromHex("7B7C01020001F47D7D") << false;
        // Five bytes, with the two braces at each end and a code between them, are enough to be
        // accepted.
        QTest::newRow("five bytes") << QByteArray::fromHex("7B7B007D7D") << true;
    }
    void acceptance()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, accepted);
        // isAcceptedFrame takes a raw pointer and a length, so the QByteArray's data is
        // reinterpreted as unsigned bytes.
        QCOMPARE(isAcceptedFrame(reinterpret_cast<const std::uint8_t *>(frame.constData()),
                                 int(frame.size())),
                 accepted);
    }

    // Replies that arrived together and closed as one frame.
    void splitWholeFrames_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("frames"); // hex, empty: not whole frames
        // For route, 0x01 + 0x02 + 0x01 + 0x01 = 0x05, which gives 0xF5. For status, the code, the
        // length and the eight payload bytes sum to 0x35, which gives 0x25.
        const QString route = QStringLiteral("7b7b01020101f57d7d");
        const QString status = QStringLiteral("7b7b11080001020304050607257d7d");
        const auto bytes = [](const QString &hex) { return QByteArray::fromHex(hex.toLatin1()); };
        QTest::newRow("one frame") << bytes(route) << QStringList{route};
        QTest::newRow("route echo + status") << bytes(route + status) << QStringList{route, status};
        QTest::newRow("status + status") << bytes(status + status) << QStringList{status, status};
        // The split is all or nothing: one stray byte before or after otherwise good frames makes
        // the whole result empty.
        QTest::newRow("frame + junk") << bytes(route + "0a0d") << QStringList();
        QTest::newRow("junk + frame") << bytes("00" + route) << QStringList();
        // status.left(20) keeps 20 hex digits, which is 10 of the 15 status bytes, so the second
        // frame never reaches its closing braces.
        QTest::newRow("second frame cut short") << bytes(route + status.left(20)) << QStringList();
        QTest::newRow("bad checksum in the first")
            << bytes(QStringLiteral("7b7b01020101f67d7d") + status) << QStringList();
        // Length 0x03 and checksum 0xF6 agree with each other, but only two payload bytes sit
        // before the braces. The length byte is therefore checked against the actual frame.
        QTest::newRow("length byte too long")
            << bytes(QStringLiteral("7b7b01030101f67d7d") + status) << QStringList();
        QTest::newRow("bad closing brace")
            << bytes(QStringLiteral("7b7b01020101f57d7e") + status) << QStringList();
        QTest::newRow("empty") << QByteArray() << QStringList();
    }
    void splitWholeFrames()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, frames);
        QStringList got;
        // The returned views point into bytes, which outlives the loop. Each view is copied out
        // and written as lower-case hex to match the rows.
        for (const QByteArrayView frame : ridadu::splitWholeFrames(bytes))
            got << QString::fromLatin1(frame.toByteArray().toHex());
        QCOMPARE(got, frames);
    }

    void parseHexTokens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("badIndex");
        // Tokens are separated by single spaces, and each token is one or two hex digits in either
        // case.
        QTest::newRow("mixed case")
            << "7b 7B 12 01 00 03 7d 7D" << QByteArray::fromHex("7B7B120100037D7D") << -1;
        QTest::newRow("single digit") << "7 a" << QByteArray::fromHex("070A") << -1;
        QTest::newRow("echo round trip")
            << "7B 7B 12 01 00 03 7D 7D" << QByteArray::fromHex("7B7B120100037D7D") << -1;
        // badTokenIndex is the zero-based index of the first bad token. A doubled space makes an
        // empty token at index 1, and so does a trailing space after "7B".
        QTest::newRow("doubled space") << "7B  7B" << QByteArray() << 1;
        QTest::newRow("leading space") << " 7B" << QByteArray() << 0;
        QTest::newRow("trailing space") << "7B " << QByteArray() << 1;
        QTest::newRow("three digits") << "7B 123" << QByteArray() << 1;
        QTest::newRow("not hex") << "7B zz" << QByteArray() << 1;
        // A line break is not a separator, so "7B\n7B" is a single bad token at index 0.
        QTest::newRow("pasted line break") << "7B\n7B" << QByteArray() << 0;
    }
    void parseHexTokens()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(int, badIndex);
        const auto result = ridadu::parseHexTokens(text);
        QCOMPARE(result.badTokenIndex, badIndex);
        // On success the optional holds the bytes, and on a bad token it is empty, so it is
        // dereferenced only when badIndex is -1.
        if (badIndex < 0)
            QCOMPARE(*result.bytes, bytes);
        else
            QVERIFY(!result.bytes);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(FrameFormatTest)
#include "test_frame_format.moc"
