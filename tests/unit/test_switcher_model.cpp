// The simulator's protocol side, byte for byte, and the EDID images it starts with.

#include "core/frame_format.h"
#include "sim/edid_image.h"
#include "sim/front_panel.h"
#include "sim/paced_writer.h"
#include "sim/reply_policy.h"
#include "sim/switcher_model.h"

#include <QSet>
#include <QTest>

using namespace ridadu::sim;
using ridadu::buildFrame;
namespace code = ridadu::code;

namespace ridadu::sim {
// This sits in the chunk's own namespace so QTest's failure messages can find it by
// argument-dependent lookup. It prints the bytes in hex followed by the pause, for example "72 31
// then 0 ms".
char *toString(const OutputChunk &chunk)
{
    return QTest::toString(chunk.bytes.toHex(' ') + " then " +
                           QByteArray::number(chunk.pauseAfterMs) + " ms");
}
} // namespace ridadu::sim

// These declarations let ReplySettings and OutputChunk serve as QTest data columns and QFETCH
// types.
Q_DECLARE_METATYPE(ridadu::sim::ReplySettings)
Q_DECLARE_METATYPE(ridadu::sim::OutputChunk)

namespace {

QByteArray hex(const char *spaced)
{
    return QByteArray::fromHex(spaced);
}

// Joins the replies with no separator, so a row can give its whole expected output as one byte
// string.
QByteArray joined(const QList<QByteArray> &frames)
{
    return frames.join();
}

const char *const Check = "7B 7B 12 01 00 03 7D 7D";
const char *const PowerOnStatus = "7B 7B 11 08 00 01 02 03 04 05 06 07 25 7D 7D";

} // namespace

class TestSwitcherModel : public QObject {
    Q_OBJECT

private slots:
    void replies_data();
    void replies();
    void stuckOutputsAndFrontPanel_data();
    void stuckOutputsAndFrontPanel();
    void frontPanelLines_data();
    void frontPanelLines();
    void splitAnywhere();
    void expireResyncsPastStrayFrameStart();
    void log_data();
    void log();
    void edidReadsServeTheImage();
    void edidImagesAreValid();
    void replyPolicy_data();
    void replyPolicy();
    void junkNoiseNeverOpensAFrame();
    void pacing_data();
    void pacing();
};

// A request may hold several frames, text or noise. The expected value is every reply joined in
// order. edidReadFails switches the model to answering EDID reads with a failure frame.
void TestSwitcherModel::replies_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("edidReadFails");

    const QByteArray check = hex(Check);
    const QByteArray status = hex(PowerOnStatus);
    const QByteArray route3to12 = hex("7B 7B 01 02 02 03 F8 7D 7D");
    // The full status after route3to12: outputs 1 and 2 now report input 3, and the rest keep
    // their power-on inputs.
    const QByteArray status3to12 = hex("7B 7B 11 08 02 02 02 03 04 05 06 07 28 7D 7D");
    const QByteArray route8toAll = hex("7B 7B 01 02 07 FF F9 7D 7D");

    QTest::newRow("connection check") << check << status << false;
    // A route is answered by its own echo right away. The following check is answered with the new
    // routing.
    QTest::newRow("route, then status") << route3to12 + check << route3to12 + status3to12 << false;
    QTest::newRow("route to no output") << hex("7B 7B 01 02 07 00 FA 7D 7D") + check
                                        << hex("7B 7B 01 02 07 00 FA 7D 7D") + status << false;
    QTest::newRow("route to all outputs")
        << route8toAll + check << route8toAll + hex("7B 7B 11 08 07 07 07 07 07 07 07 07 41 7D 7D")
        << false;
    // A route from input 9 gets no echo and leaves the routing unchanged, so the check still sees
    // the power-on status.
    QTest::newRow("route from input 9 ignored")
        << hex("7B 7B 01 02 08 01 FC 7D 7D") + check << status << false;
    // This row saves preset 3, then resets, then checks. The status after the check shows the
    // power-on routing. Recalling the preset then answers with a full status showing the saved
    // routing again.
    QTest::newRow("save, reset, recall preset")
        << route3to12 + hex("7B 7B 02 01 02 F5 7D 7D") + hex("7B 7B AA 01 01 9C 7D 7D") + check +
               hex("7B 7B 03 01 02 F6 7D 7D")
        << route3to12 + status + status3to12 << false;
    // Recalling a preset that was never saved brings back the power-on routing, and the recall is
    // answered with a full status.
    QTest::newRow("never-saved preset holds power-on routing")
        << route8toAll + hex("7B 7B 03 01 05 F9 7D 7D") << route8toAll + status << false;
    QTest::newRow("preset 9 ignored") << hex("7B 7B 03 01 08 FC 7D 7D") << QByteArray() << false;
    // The zero bytes after the address frame are consumed without a reply, and the following check
    // is still answered.
    QTest::newRow("automatic address with its trailing zeros")
        << hex("7B 7B 13 01 01 05 7D 7D 00 00 00 00") + check << status << false;
    QTest::newRow("static address")
        << hex("7B 7B 13 05 00 C0 A8 01 32 A3 7D 7D") + check << status << false;
    QTest::newRow("enter and leave EDID mode")
        << hex("7B 7B 14 02 00 00 06 7D 7D 7B 7B 14 02 01 01 08 7D 7D")
        << hex("7B 7B 14 00 04 7D 7D 7B 7B 14 00 04 7D 7D") << false;
    // The write is acknowledged, and reading the same port and offset afterwards returns the
    // sixteen bytes just written.
    QTest::newRow("EDID write, then read back")
        << hex("7B 7B 18 12 01 20 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F B3 7D 7D"
               "7B 7B 15 02 01 20 28 7D 7D")
        << hex("7B 7B 18 00 08 7D 7D"
               "7B 7B 15 12 01 20 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F B0 7D 7D")
        << false;
    QTest::newRow("EDID read fails")
        << hex("7B 7B 15 02 01 20 28 7D 7D") << hex("7B 7B 16 00 06 7D 7D") << true;
    QTest::newRow("EDID read past the end ignored")
        << hex("7B 7B 15 02 01 F8 00 7D 7D") << QByteArray() << false;
    QTest::newRow("EDID read of input 9 ignored")
        << hex("7B 7B 15 02 08 00 0F 7D 7D") << QByteArray() << false;
    // The write is answered with the value it stored. Reading the same register on chip 1, which
    // was never written, returns 00.
    QTest::newRow("register write, then read; other chip unwritten")
        << hex("7B 7B 89 04 00 20 05 AB 4D 7D 7D 7B 7B 88 03 00 20 05 A0 7D 7D"
               "7B 7B 88 03 01 20 05 A1 7D 7D")
        << hex("7B 7B 88 04 00 20 05 AB 4C 7D 7D 7B 7B 88 04 01 20 05 00 A2 7D 7D") << false;
    QTest::newRow("reset restores power-on routing")
        << route8toAll + hex("7B 7B AA 01 01 9C 7D 7D") + check << route8toAll + status << false;
    QTest::newRow("unknown code ignored")
        << hex("7B 7B 45 01 01 37 7D 7D") << QByteArray() << false;
    QTest::newRow("connection check with other payload ignored")
        << hex("7B 7B 12 01 01 04 7D 7D") << QByteArray() << false;
    // A frame with a bad checksum still gets its normal answer. The mismatch shows up only in the
    // model's log.
    QTest::newRow("bad checksum still acted on")
        << hex("7B 7B 12 01 00 FF 7D 7D") << status << false;
    // Text lines, known or not, are consumed without an answer. A text line cut short by a frame
    // does not swallow that frame.
    QTest::newRow("text lines, known and not, get no answer")
        << QByteArray("sts\r\nbc 1 2\r\nhello\r\nsts\n") + check << status << false;
    QTest::newRow("text line cut short by a frame")
        << QByteArray("sts 1") + check << status << false;
    // Stray bytes, including a lone 7B and a false closing pair, are skipped until a real frame
    // start, and the check behind them is still found.
    QTest::newRow("stray bytes before a frame")
        << hex("00 FF 7D 7D 7B 00 0D 0A") + check << status << false;
    QTest::newRow("frame without its closing 7D 7D, then a good one")
        << hex("7B 7B 12 01 00 03 00 00") + check << status << false;
}

// A fresh model is built for each row. expire() must then return nothing, which shows no partial
// frame was left waiting.
void TestSwitcherModel::replies()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, expected);
    QFETCH(bool, edidReadFails);

    SwitcherModel model(edidReadFails);
    QCOMPARE(joined(model.receive(request)).toHex(' '), expected.toHex(' '));
    QVERIFY(model.expire().isEmpty());
}

// stuck is a mask of outputs that never move. panelLine is applied through the front panel before
// the request is received.
void TestSwitcherModel::stuckOutputsAndFrontPanel_data()
{
    QTest::addColumn<int>("stuck");
    QTest::addColumn<QByteArray>("panelLine"); // typed before the request, if any
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray check = hex(Check);
    const auto status = [](std::initializer_list<std::uint8_t> inputs) {
        return buildFrame(code::FullStatus, inputs);
    };
    // Output 3 (mask 0x04) is stuck. Routing input 3 to outputs 1 to 3 (0x07) echoes only outputs
    // 1 and 2 (0x03), and output 3 keeps its power-on input.
    QTest::newRow("a stuck output is left out of the echo and keeps its input")
        << 0x04 << QByteArray() << buildFrame(code::Route, {0x02, 0x07}) + check
        << buildFrame(code::Route, {0x02, 0x03}) + status({2, 2, 2, 3, 4, 5, 6, 7});
    QTest::newRow("every output asked for is stuck: an echo of none")
        << 0x0C << QByteArray() << buildFrame(code::Route, {0x05, 0x0C})
        << buildFrame(code::Route, {0x05, 0x00});
    // Front panel numbers count from 1, so "route 4 2,3" puts zero-based input 3 on outputs 2 and
    // 3. The model sends no reply of its own; only the check asked afterwards shows the move.
    QTest::newRow("the front panel moves outputs and says nothing")
        << 0 << QByteArray("route 4 2,3") << check << status({0, 3, 3, 3, 4, 5, 6, 7});
    QTest::newRow("the front panel to all, outputs apart")
        << 0 << QByteArray("route 2 all") << check << status({1, 1, 1, 1, 1, 1, 1, 1});
    // Output 8 (0x80) is stuck, so "route 1 7 8" moves only output 7, to zero-based input 0.
    QTest::newRow("a stuck output ignores the front panel too")
        << 0x80 << QByteArray("route 1 7 8") << check << status({0, 1, 2, 3, 4, 5, 0, 7});
}

void TestSwitcherModel::stuckOutputsAndFrontPanel()
{
    QFETCH(int, stuck);
    QFETCH(QByteArray, panelLine);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, expected);
    SwitcherModel model;
    model.setStuckOutputs(std::uint8_t(stuck));
    if (!panelLine.isEmpty()) {
        // std::get throws if the line was refused. Every panel line in these rows is one that
        // parses.
        const auto route = std::get<FrontPanelRoute>(parseFrontPanelLine(panelLine));
        model.routeFromFrontPanel(route.input, route.outputs);
    }
    QCOMPARE(joined(model.receive(request)).toHex(' '), expected.toHex(' '));
}

// A parsed line gives the input counted from 0 and the outputs as a mask. An input of -1 means the
// parse must come back as the QString alternative instead.
void TestSwitcherModel::frontPanelLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("input"); // -1: refused
    QTest::addColumn<int>("outputs");
    QTest::newRow("one output") << QByteArray("route 3 5") << 2 << 0x10;
    // Leading spaces, commas mixed with spaces, and a trailing carriage return are all accepted,
    // so outputs 1, 2 and 3 become mask 0x07.
    QTest::newRow("a list, spaces and commas") << QByteArray(" route 8 1, 2 3\r") << 7 << 0x07;
    QTest::newRow("all") << QByteArray("route 1 all") << 0 << 0xFF;
    QTest::newRow("input 9") << QByteArray("route 9 1") << -1 << 0;
    QTest::newRow("output 0") << QByteArray("route 1 0") << -1 << 0;
    QTest::newRow("no outputs") << QByteArray("route 1") << -1 << 0;
    QTest::newRow("another word") << QByteArray("switch 1 2") << -1 << 0;
}

void TestSwitcherModel::frontPanelLines()
{
    QFETCH(QByteArray, line);
    QFETCH(int, input);
    QFETCH(int, outputs);
    const auto parsed = parseFrontPanelLine(line);
    if (input < 0) {
        QVERIFY(std::holds_alternative<QString>(parsed));
        return;
    }
    const auto route = std::get<FrontPanelRoute>(parsed);
    QCOMPARE(route.input, input);
    QCOMPARE(int(route.outputs), outputs);
}

// Each cut point from 1 to size - 1 is tried on its own fresh model. The first part yields the
// acknowledgement only once it holds the whole write frame. Both parts together must always yield
// the same bytes as one unsplit receive.
void TestSwitcherModel::splitAnywhere()
{
    const QByteArray write =
        hex("7B 7B 18 12 01 20 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F B3 7D 7D");
    const QByteArray ack = hex("7B 7B 18 00 08 7D 7D");
    const QByteArray request = write + hex(Check);
    for (qsizetype cut = 1; cut < request.size(); ++cut) {
        SwitcherModel model;
        const QByteArray first = joined(model.receive(request.first(cut)));
        const QByteArray second = joined(model.receive(request.sliced(cut)));
        QCOMPARE(first, cut >= write.size() ? ack : QByteArray());
        QCOMPARE(first + second, ack + hex(PowerOnStatus));
    }
}

void TestSwitcherModel::expireResyncsPastStrayFrameStart()
{
    // The stray 7B makes "7B 7B 12" look like a 0x7B frame of 0x12 bytes.
    SwitcherModel model;
    // Nothing comes back at first, because the model is still waiting for the 0x12 bytes it
    // believes the frame holds. expire() then gives up on that start and rescans past it, so the
    // check is found and answered.
    QVERIFY(model.receive(hex("7B") + hex(Check)).isEmpty());
    QCOMPARE(joined(model.expire()), hex(PowerOnStatus));
}

// The expected text only has to appear somewhere in the joined log, not as a whole line. The
// prefixes used here are "<-" for a received frame or text line, "!!" for a checksum mismatch and
// "--" for skipped bytes.
void TestSwitcherModel::log_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("expected");

    QTest::newRow("frame") << hex(Check)
                           << QStringLiteral("<- 7B 7B 12 01 00 03 7D 7D  connection check");
    QTest::newRow("checksum") << hex("7B 7B 12 01 00 FF 7D 7D")
                              << QStringLiteral("!! checksum FF, expected 03");
    QTest::newRow("stray") << hex("00 00 00 00") + hex(Check)
                           << QStringLiteral("-- skipped stray bytes: 00 00 00 00");
    QTest::newRow("text") << QByteArray("sts 1\r\n")
                          << QStringLiteral("<- 73 74 73 20 31 0D 0A  text command \"sts 1\"");
    QTest::newRow("unknown text") << QByteArray("hello\r\n")
                                  << QStringLiteral("unknown text line \"hello\"");
    QTest::newRow("unknown code") << hex("7B 7B 45 01 01 37 7D 7D")
                                  << QStringLiteral("unknown code 45");
}

void TestSwitcherModel::log()
{
    QFETCH(QByteArray, request);
    QFETCH(QString, expected);

    SwitcherModel model;
    model.receive(request);
    const QStringList log = model.takeLog();
    QVERIFY2(log.join(u'\n').contains(expected), qPrintable(log.join(u'\n')));
}

// Each port is read in EdidChunk steps from 0 up to EdidImageSize. Every reply is one frame: a
// 6-byte head that repeats the port and offset, followed by the chunk. The chunks joined for a
// port must equal edidImage(port).
void TestSwitcherModel::edidReadsServeTheImage()
{
    SwitcherModel model;
    for (int port = 0; port < SwitcherModel::Ports; ++port) {
        QByteArray image;
        for (int offset = 0; offset < EdidImageSize; offset += SwitcherModel::EdidChunk) {
            const auto replies =
                model.receive(ridadu::buildFrame(0x15, {std::uint8_t(port), std::uint8_t(offset)}));
            QCOMPARE(replies.size(), 1);
            const QByteArray &r = replies.first();
            QCOMPARE(r.first(6), hex("7B 7B 15 12") + char(port) + char(offset));
            image += r.sliced(6, SwitcherModel::EdidChunk);
        }
        QCOMPARE(image, edidImage(port));
    }
}

// These are the checks of the EDID standard: a 256-byte image, the fixed 8-byte header, version
// 1.3, one extension block, an extension tag of 0x02, and each 128-byte block summing to 0 modulo
// 256. Each image must also carry its own input's name line and differ from every other image.
void TestSwitcherModel::edidImagesAreValid()
{
    QSet<QByteArray> seen;
    for (int input = 0; input < SwitcherModel::Ports; ++input) {
        const QByteArray image = edidImage(input);
        QCOMPARE(image.size(), 256);
        QCOMPARE(image.first(8), hex("00 FF FF FF FF FF FF 00"));
        QCOMPARE(image.sliced(18, 2), hex("01 03"));
        QCOMPARE(image[126], char(1));
        QCOMPARE(image[128], char(0x02));
        for (int block = 0; block < 2; ++block) {
            int sum = 0;
            for (char b : image.sliced(block * 128, 128))
                sum += static_cast<unsigned char>(b);
            QCOMPARE(sum % 256, 0);
        }
        QVERIFY(image.contains("RIDADU SIM " + QByteArray::number(input + 1) + '\n'));
        seen.insert(image);
    }
    QCOMPARE(seen.size(), SwitcherModel::Ports);
}

void TestSwitcherModel::replyPolicy_data()
{
    QTest::addColumn<ReplySettings>("settings");
    QTest::addColumn<QList<OutputChunk>>("expected");

    const int pause = ReplyPolicy::NoisePauseMs;
    // The rows fill ReplySettings by position. The first field set to true silences every reply.
    // The second field picks which reply is dropped: 2 drops r2, and 3 drops r3 even though r3
    // arrives in the second shape call, so the count runs across calls.
    QTest::newRow("plain") << ReplySettings{}
                           << QList<OutputChunk>{{"r1", 0}, {"r2", 0}, {"r3", 0}};
    QTest::newRow("silent") << ReplySettings{true, 0, Noise::None} << QList<OutputChunk>{};
    QTest::newRow("drop the second")
        << ReplySettings{false, 2, Noise::None} << QList<OutputChunk>{{"r1", 0}, {"r3", 0}};
    // With text noise, each kept reply is preceded by "OK\r\n", and every chunk, noise and reply
    // alike, pauses NoisePauseMs.
    QTest::newRow("text noise") << ReplySettings{false, 3, Noise::Text}
                                << QList<OutputChunk>{{"OK\r\n", pause},
                                                      {"r1", pause},
                                                      {"OK\r\n", pause},
                                                      {"r2", pause}};
}

void TestSwitcherModel::replyPolicy()
{
    QFETCH(ReplySettings, settings);
    QFETCH(QList<OutputChunk>, expected);

    ReplyPolicy policy(settings);
    QStringList log;
    // Two calls to shape are made so the reply count has to carry over from one call to the next.
    QList<OutputChunk> chunks = policy.shape({"r1", "r2"}, log);
    chunks += policy.shape({"r3"}, log);
    QCOMPARE(chunks, expected);
}

void TestSwitcherModel::junkNoiseNeverOpensAFrame()
{
    // A fixed seed makes the noise repeatable. In each of 500 rounds, a non-empty noise chunk with
    // no 0x7B byte, the byte that starts every frame here, is followed by at least 50 ms of quiet
    // and then the reply, unchanged.
    ReplyPolicy policy({false, 0, Noise::Junk}, 1234);
    QStringList log;
    for (int i = 0; i < 500; ++i) {
        const auto chunks = policy.shape({"reply"}, log);
        QCOMPARE(chunks.size(), 2);
        QVERIFY(!chunks[0].bytes.isEmpty());
        QVERIFY(!chunks[0].bytes.contains(char(0x7B)));
        QVERIFY(chunks[0].pauseAfterMs >= 50);
        QCOMPARE(chunks[1].bytes, QByteArray("reply"));
    }
}

void TestSwitcherModel::pacing_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<QList<OutputChunk>>("chunks");
    QTest::addColumn<QList<int>>("atMs");
    // atMs lists the times at which pump() is called, and written lists the total bytes sent by
    // each of those times.
    QTest::addColumn<QList<int>>("written"); // bytes written by then, in total

    // At 9600 baud a byte takes 1.04 ms: a frame goes out whole once its last
    // byte would have left, never in pieces.
    const QList<OutputChunk> frame{{QByteArray(15, 'x'), 0}};
    QTest::newRow("9600") << 9600 << frame << QList<int>{0, 10, 15, 16, 100}
                          << QList<int>{0, 0, 0, 15, 15};
    // At 4800 baud a byte takes about 2.08 ms, so 15 bytes need about 31.25 ms: the frame is still
    // held at 31 ms and goes out whole at 32 ms.
    QTest::newRow("4800") << 4800 << frame << QList<int>{0, 31, 32} << QList<int>{0, 0, 15};
    QTest::newRow("unpaced") << 0 << frame << QList<int>{0} << QList<int>{15};
    QTest::newRow("pause holds, unpaced") << 0 << QList<OutputChunk>{{"noise", 60}, {"reply", 0}}
                                          << QList<int>{0, 59, 60} << QList<int>{5, 5, 10};
    // Written late (at 6 ms, not 5.2), so the quiet time counts from then.
    QTest::newRow("pause holds after the last byte, paced")
        << 9600 << QList<OutputChunk>{{"noise", 60}, {"reply", 0}} << QList<int>{0, 6, 71, 72}
        << QList<int>{0, 5, 5, 10};
    // A process held back for 100 ms sends the frame whole, late.
    QTest::newRow("held back") << 9600 << frame << QList<int>{100} << QList<int>{15};
}

// A fake clock returns nowNs, which each step sets from atMs. The sink records every byte and
// reports all of them taken, so only pacing decides what has gone out.
void TestSwitcherModel::pacing()
{
    QFETCH(int, baud);
    QFETCH(QList<OutputChunk>, chunks);
    QFETCH(QList<int>, atMs);
    QFETCH(QList<int>, written);

    qint64 nowNs = 0;
    QByteArray sent;
    PacedWriter writer(
        [&](QByteArrayView bytes) {
            sent += bytes.toByteArray();
            return bytes.size();
        },
        baud, [&] { return nowNs; });
    for (const OutputChunk &chunk : chunks)
        writer.enqueue(chunk);
    for (int i = 0; i < atMs.size(); ++i) {
        nowNs = qint64(atMs[i]) * 1'000'000;
        writer.pump();
        QCOMPARE(sent.size(), written[i]);
    }
}

QTEST_GUILESS_MAIN(TestSwitcherModel)
#include "test_switcher_model.moc"
