// The Videohub text protocol on its own: how a client's bytes fall into blocks
// however they are split, which blocks become which requests and which are
// refused, and the exact text of the blocks sent to clients.

#include "control/videohub_protocol.h"

#include <QRegularExpression>
#include <QTest>

using namespace ridadu;
using namespace ridadu::videohub;

// Lets RequestKind serve as a QTest column type in requestKinds_data.
Q_DECLARE_METATYPE(ridadu::videohub::RequestKind)

namespace {
// Feeds the bytes to one BlockReader in pieces of pieceSize, the last possibly shorter, and
// gathers the blocks each feed returns in the order they come: 10 bytes at 4 go in as 4, 4 and 2.
std::vector<ReceivedBlock> readAll(const QByteArray &bytes, int pieceSize)
{
    BlockReader reader;
    std::vector<ReceivedBlock> blocks;
    for (qsizetype at = 0; at < bytes.size(); at += pieceSize)
        for (ReceivedBlock &b : reader.feed(QByteArrayView(bytes).sliced(at).first(
                 std::min<qsizetype>(pieceSize, bytes.size() - at))))
            blocks.push_back(std::move(b));
    return blocks;
}

// Feeds the text in one piece and parses it only when exactly one block comes out; otherwise a
// default Request is returned.
Request parsed(const QByteArray &bytes)
{
    const auto blocks = readAll(bytes, int(bytes.size()));
    return blocks.size() == 1 ? parseRequest(blocks.front()) : Request{};
}
} // namespace

class VideohubProtocolTest : public QObject {
    Q_OBJECT

private slots:
    // 4096 holds the whole stream in one feed, 1 splits every CRLF in two, and 7 cuts headers and
    // lines at uneven places.
    void splitsBlocksHoweverTheBytesCome_data()
    {
        QTest::addColumn<int>("pieceSize");
        QTest::newRow("all at once") << 4096;
        QTest::newRow("a byte at a time") << 1;
        QTest::newRow("seven at a time") << 7;
    }
    void splitsBlocksHoweverTheBytesCome()
    {
        QFETCH(int, pieceSize);
        // Leading blank lines are skipped, CRLF and LF end lines alike, and the last header never
        // gets its closing blank line, so only three blocks come out.
        const QByteArray stream = "\n\nPING:\n\nVIDEO OUTPUT ROUTING:\r\n0 5\r\n3 2\r\n\r\n"
                                  "INPUT LABELS:\n1 Blu-ray\n\nOUTPUT LABELS:\n";
        const auto blocks = readAll(stream, pieceSize);
        QCOMPARE(blocks.size(), std::size_t(3));
        // The last field is the tooLong flag, false for all three blocks.
        QCOMPARE(blocks[0], (ReceivedBlock{"PING:", {}, false}));
        QCOMPARE(blocks[1], (ReceivedBlock{"VIDEO OUTPUT ROUTING:", {"0 5", "3 2"}, false}));
        QCOMPARE(blocks[2], (ReceivedBlock{"INPUT LABELS:", {"1 Blu-ray"}, false}));
    }

    // A client that never ends a line or a block costs a bounded amount of
    // memory, and its block is refused once it does end.
    void oversizedBlocksAreRefusedAndForgotten_data()
    {
        QTest::addColumn<QByteArray>("stream");
        // Exceeds MaxLineBytes by two bytes.
        const QByteArray longLine(MaxLineBytes + 2, 'x');
        QByteArray manyLines = "VIDEO OUTPUT ROUTING:\n";
        // k runs from 0 to MaxBlockLines inclusive, giving MaxBlockLines + 1 route lines, one past
        // the limit.
        for (int k = 0; k <= MaxBlockLines; ++k)
            manyLines += "0 1\n";
        QTest::newRow("long header") << longLine + "\n\nPING:\n\n";
        QTest::newRow("long line in a block")
            << "INPUT LABELS:\n0 " + longLine + "\n1 A\n\nPING:\n\n";
        QTest::newRow("too many lines") << manyLines + "\nPING:\n\n";
    }
    // Fed three bytes at a time, so each limit is crossed partway through a feed. The oversized
    // block comes out flagged, with its lines dropped, and parses as Refused, while the PING after
    // it is read as usual.
    void oversizedBlocksAreRefusedAndForgotten()
    {
        QFETCH(QByteArray, stream);
        const auto blocks = readAll(stream, 3);
        QCOMPARE(blocks.size(), std::size_t(2));
        QVERIFY(blocks[0].tooLong);
        QVERIFY(blocks[0].lines.isEmpty());
        QCOMPARE(parseRequest(blocks[0]).kind, RequestKind::Refused);
        QCOMPARE(parseRequest(blocks[1]).kind, RequestKind::Ping);
    }

    // A hundred thousand four-byte lines produce no block until the blank line, which then
    // releases a single block flagged tooLong.
    void blockThatNeverEndsStaysSmall()
    {
        BlockReader reader;
        QVERIFY(reader.feed("VIDEO OUTPUT ROUTING:\n").empty());
        for (int k = 0; k < 100000; ++k)
            QVERIFY(reader.feed("0 1\n").empty());
        const auto blocks = reader.feed("\n");
        QCOMPARE(blocks.size(), std::size_t(1));
        QVERIFY(blocks[0].tooLong);
    }

    // A known header with no lines asks for the current state, and with lines it asks for a
    // change; every row after the comment below must be refused, for range, syntax, letter case or
    // a header that is not handled.
    void requestKinds_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<RequestKind>("kind");
        QTest::newRow("ping") << QByteArray("PING:\n\n") << RequestKind::Ping;
        QTest::newRow("ask device") << QByteArray("VIDEOHUB DEVICE:\n\n") << RequestKind::AskDevice;
        QTest::newRow("ask inputs")
            << QByteArray("INPUT LABELS:\n\n") << RequestKind::AskInputLabels;
        QTest::newRow("ask outputs")
            << QByteArray("OUTPUT LABELS:\n\n") << RequestKind::AskOutputLabels;
        QTest::newRow("ask locks")
            << QByteArray("VIDEO OUTPUT LOCKS:\n\n") << RequestKind::AskLocks;
        QTest::newRow("ask routing")
            << QByteArray("VIDEO OUTPUT ROUTING:\n\n") << RequestKind::AskRouting;
        QTest::newRow("route") << QByteArray("VIDEO OUTPUT ROUTING:\n7 7\n\n")
                               << RequestKind::Route;
        QTest::newRow("route, blanks")
            << QByteArray("VIDEO OUTPUT ROUTING:\n 1  2 \n\n") << RequestKind::Route;
        QTest::newRow("input label")
            << QByteArray("INPUT LABELS:\n0 Camera\n\n") << RequestKind::InputLabels;
        QTest::newRow("output label")
            << QByteArray("OUTPUT LABELS:\n7 Stage left\n\n") << RequestKind::OutputLabels;
        QTest::newRow("locks") << QByteArray("VIDEO OUTPUT LOCKS:\n0 O\n1 U\n2 F\n\n")
                               << RequestKind::Locks;
        // Refused: NAK and nothing changes.
        QTest::newRow("output out of range")
            << QByteArray("VIDEO OUTPUT ROUTING:\n8 0\n\n") << RequestKind::Refused;
        QTest::newRow("input out of range")
            << QByteArray("VIDEO OUTPUT ROUTING:\n0 8\n\n") << RequestKind::Refused;
        QTest::newRow("negative") << QByteArray("VIDEO OUTPUT ROUTING:\n-1 0\n\n")
                                  << RequestKind::Refused;
        // 4294967296 is 2^32, which wraps to 0 in a 32-bit unsigned type; it must be refused
        // rather than taken as output 0.
        QTest::newRow("huge number")
            << QByteArray("VIDEO OUTPUT ROUTING:\n4294967296 0\n\n") << RequestKind::Refused;
        // A single bad line is enough to refuse the whole block.
        QTest::newRow("one good, one bad line")
            << QByteArray("VIDEO OUTPUT ROUTING:\n0 1\n1 x\n\n") << RequestKind::Refused;
        QTest::newRow("three fields")
            << QByteArray("VIDEO OUTPUT ROUTING:\n0 1 2\n\n") << RequestKind::Refused;
        QTest::newRow("lock letter L")
            << QByteArray("VIDEO OUTPUT LOCKS:\n0 L\n\n") << RequestKind::Refused;
        QTest::newRow("lock lower case")
            << QByteArray("VIDEO OUTPUT LOCKS:\n0 o\n\n") << RequestKind::Refused;
        QTest::newRow("label index out of range")
            << QByteArray("INPUT LABELS:\n8 Camera\n\n") << RequestKind::Refused;
        QTest::newRow("label without index")
            << QByteArray("INPUT LABELS:\nCamera\n\n") << RequestKind::Refused;
        QTest::newRow("monitoring routing")
            << QByteArray("VIDEO MONITORING OUTPUT ROUTING:\n0 1\n\n") << RequestKind::Refused;
        QTest::newRow("configuration")
            << QByteArray("CONFIGURATION:\nTake Mode: true\n\n") << RequestKind::Refused;
        QTest::newRow("ask preamble")
            << QByteArray("PROTOCOL PREAMBLE:\n\n") << RequestKind::Refused;
        QTest::newRow("lower-case header") << QByteArray("ping:\n\n") << RequestKind::Refused;
        QTest::newRow("garbage") << QByteArray("\x01\xFF\x7B\x7B\n\n") << RequestKind::Refused;
    }
    void requestKinds()
    {
        QFETCH(QByteArray, text);
        QFETCH(RequestKind, kind);
        QCOMPARE(parsed(text).kind, kind);
    }

    // Route lines keep their order. A label keeps its inner double space, while an index on its
    // own or followed by one space gives an empty label. Label bytes are read as UTF-8, and O, U
    // and F map to Take, Release and Force.
    void requestLines()
    {
        const Request route = parsed("VIDEO OUTPUT ROUTING:\n0 4\n1 4\n7 0\n\n");
        QCOMPARE(route.routes, (std::vector<RouteLine>{{0, 4}, {1, 4}, {7, 0}}));
        const Request labels = parsed("OUTPUT LABELS:\n2 Projector  hall\n5\n6 \n\n");
        QCOMPARE(labels.labels, (std::vector<LabelLine>{{2, "Projector  hall"}, {5, ""}, {6, ""}}));
        const Request utf8 = parsed("INPUT LABELS:\n1 B\xC3\xBChne\n\n");
        QCOMPARE(utf8.labels.front().text, QString::fromUtf8("B\xC3\xBChne"));
        const Request locks = parsed("VIDEO OUTPUT LOCKS:\n0 O\n1 U\n2 F\n\n");
        QCOMPARE(locks.locks,
                 (std::vector<LockLine>{
                     {0, LockAction::Take}, {1, LockAction::Release}, {2, LockAction::Force}}));
    }

    // deviceBlock fills in only the friendly name and the unique ID, and the rest of its text is
    // fixed. An empty label comes out as a default name numbered from 1 while indexes count from
    // 0: index 1 gives "Input 2" and index 7 gives "Output 8".
    void serverBlocks()
    {
        QCOMPARE(preambleBlock(), QByteArray("PROTOCOL PREAMBLE:\nVersion: 2.8\n\n"));
        QCOMPARE(deviceBlock({"Hall A", "0123456789AB"}),
                 QByteArray("VIDEOHUB DEVICE:\nDevice present: true\nModel name: RIDADU 8R8\n"
                            "Friendly name: Hall A\nUnique ID: 0123456789AB\nVideo inputs: 8\n"
                            "Video processing units: 0\nVideo outputs: 8\n"
                            "Video monitoring outputs: 0\nSerial ports: 0\n\n"));
        QCOMPARE(deviceAbsentBlock(), QByteArray("VIDEOHUB DEVICE:\nDevice present: false\n\n"));
        QCOMPARE(endPreludeBlock(), QByteArray("END PRELUDE:\n\n"));
        QCOMPARE(ackBlock(), QByteArray("ACK\n\n"));
        QCOMPARE(nakBlock(), QByteArray("NAK\n\n"));
        QCOMPARE(inputLabelsBlock({{0, "Blu-ray"}, {1, ""}}),
                 QByteArray("INPUT LABELS:\n0 Blu-ray\n1 Input 2\n\n"));
        QCOMPARE(outputLabelsBlock({{7, ""}}), QByteArray("OUTPUT LABELS:\n7 Output 8\n\n"));
        QCOMPARE(
            locksBlock({{0, LockState::Unlocked}, {1, LockState::Owned}, {2, LockState::Locked}}),
            QByteArray("VIDEO OUTPUT LOCKS:\n0 U\n1 O\n2 L\n\n"));
        QCOMPARE(routingBlock({{0, 4}, {7, 0}}), QByteArray("VIDEO OUTPUT ROUTING:\n0 4\n7 0\n\n"));
    }

    // A name that came from elsewhere cannot end a line or a block early.
    void labelsCannotBreakTheBlock()
    {
        // Line breaks in a label are removed rather than kept, so the injected PING stays inside
        // one label line.
        QCOMPARE(inputLabelsBlock({{3, "A\n\nPING:\r\nB"}}),
                 QByteArray("INPUT LABELS:\n3 APING:B\n\n"));
        // Eleven newlines, ten lines plus the blank end, the same count as for a plain name, so
        // the broken name stays on one line.
        QCOMPARE(deviceBlock({"X\nY", "0123456789AB"}).count('\n'), 11);
    }

    // The ID is twelve upper-case hex digits, the same on every call for one port name and
    // different for another port name.
    void uniqueIdIsStablePerSwitcher()
    {
        const QString one = uniqueIdFor("COM1");
        QCOMPARE(one.size(), 12);
        QVERIFY(QRegularExpression("^[0-9A-F]{12}$").match(one).hasMatch());
        QCOMPARE(uniqueIdFor("COM1"), one);
        QVERIFY(uniqueIdFor("COM2") != one);
    }
};

QTEST_GUILESS_MAIN(VideohubProtocolTest)
#include "test_videohub_protocol.moc"
