// The Videohub face on a session whose line is a real pseudo-terminal, driven
// by panels that write the protocol's text over TCP: the prelude, route blocks
// to the exact frames on the wire, routing shown only once the switcher
// reports it, labels into the room's names, locks between two panels and the
// window, refused blocks, and clients that misbehave.

#include "control/videohub_face.h"
#include "control/videohub_server.h"
#include "session/room_setup.h"
#include "support/auto_reconnect_off.h"
#include "support/private_settings.h"
#include "support/session_rig.h"
#include "support/videohub_client.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace ridadu;
using test::VideohubClient;

namespace {
// fromHex skips characters that are not hex digits.
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// Outputs 1..8 fed by inputs 1..8.
const QByteArray StatusReply = hex("7B7B11080001020304050607257D7D");
// A second loopback address, so that one panel connects from a different address than the other.
const QHostAddress OtherPanel(QStringLiteral("127.0.0.2"));

// The members are built in declaration order, so the line, setup and server exist before the face
// that takes them and outlive it.
struct FaceRig {
    FaceRig()
    {
        QString error;
        // Port 0 lets the system choose a free port. If listen fails, port stays 0 and later
        // connects fail.
        if (server.listen(QHostAddress::LocalHost, 0, &error))
            port = server.serverPort();
    }
    // Connects a panel and takes its prelude.
    bool join(VideohubClient &panel, const QHostAddress &from = {})
    {
        // Succeeds only if the connection is made and a non-empty prelude arrives.
        return panel.connectTo(port, from) && !panel.takePrelude().isEmpty();
    }
    // The switcher answers with its whole routing.
    bool reportStatus()
    {
        // The spy exists before the write so no report is missed. The status reply gives one
        // routingReported per output, eight in all.
        QSignalSpy reports(&line.session, &SwitcherSession::routingReported);
        line.pty.write(StatusReply);
        return QTest::qWaitFor([&] { return reports.size() == 8; }, 3000);
    }

    test::SessionRig line;
    RoomSetup setup;
    VideohubServer server;
    // The friendly name and unique ID given here are the ones the prelude shows.
    VideohubFace face{line.session, setup, server, {QStringLiteral("Hall A"), "0123456789AB"}};
    quint16 port = 0;
};

// Each answer is one word followed by a blank line, the same framing as every block.
const QByteArray Ack = "ACK\n\n";
const QByteArray Nak = "NAK\n\n";
} // namespace

class VideohubFaceTest : public QObject {
    Q_OBJECT
    test::PrivateSettings privateSettings;

private slots:
    // Clears stored settings before each test, so names saved by one test are gone in the next.
    void init() { test::PrivateSettings::clear(); }

    void preludeTellsTheWholeState()
    {
        FaceRig rig;
        QVERIFY(rig.line.opened);
        IoNames names;
        names.inputs[0] = QStringLiteral("Blu-ray");
        names.outputs[2] = QStringLiteral("Projector");
        rig.setup.setNames(names);
        // setLocked counts outputs from 1 while the protocol counts from 0. Locking output 2 shows
        // as "1 L", and outputs[2] shows as "2 Projector".
        rig.setup.setLocked(2, true);
        // Routing is reported before the panel connects, so the prelude carries a full routing
        // block.
        QVERIFY(rig.reportStatus());
        VideohubClient panel;
        QVERIFY(panel.connectTo(rig.port));
        QCOMPARE(panel.takePrelude(),
                 QByteArray("PROTOCOL PREAMBLE:\nVersion: 2.8\n\n"
                            "VIDEOHUB DEVICE:\nDevice present: true\nModel name: RIDADU 8R8\n"
                            "Friendly name: Hall A\nUnique ID: 0123456789AB\nVideo inputs: 8\n"
                            "Video processing units: 0\nVideo outputs: 8\n"
                            "Video monitoring outputs: 0\nSerial ports: 0\n\n"
                            "INPUT LABELS:\n0 Blu-ray\n1 Input 2\n2 Input 3\n3 Input 4\n"
                            "4 Input 5\n5 Input 6\n6 Input 7\n7 Input 8\n\n"
                            "OUTPUT LABELS:\n0 Output 1\n1 Output 2\n2 Projector\n3 Output 4\n"
                            "4 Output 5\n5 Output 6\n6 Output 7\n7 Output 8\n\n"
                            "VIDEO OUTPUT LOCKS:\n0 U\n1 L\n2 U\n3 U\n4 U\n5 U\n6 U\n7 U\n\n"
                            "VIDEO OUTPUT ROUTING:\n0 0\n1 1\n2 2\n3 3\n4 4\n5 5\n6 6\n7 7\n\n"
                            "END PRELUDE:\n\n"));
        // Nothing follows the prelude until something changes.
        QCOMPARE(panel.takeRest(), QByteArray());
    }

    // Before the switcher has said anything the panel is not told a guess.
    void unknownRoutingIsLeftOut()
    {
        FaceRig rig;
        VideohubClient panel;
        QVERIFY(panel.connectTo(rig.port));
        QVERIFY(panel.takePrelude().endsWith("VIDEO OUTPUT ROUTING:\n\nEND PRELUDE:\n\n"));
    }

    // Each wire frame names a zero-based input and then a byte of output bits. "2 4" gives 04 04
    // (input 4, bit 2), and outputs 0 and 1 from one input give 03 in a single frame.
    void routeBlocksBecomeFrames_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QByteArray>("answer");
        // Output 8 (7 here) is locked in the window.
        QTest::newRow("one output")
            << QByteArray("VIDEO OUTPUT ROUTING:\n2 4\n\n") << hex("7B7B01020404FB7D7D") << Ack;
        QTest::newRow("two outputs of one input")
            << QByteArray("VIDEO OUTPUT ROUTING:\n0 4\n1 4\n\n") << hex("7B7B01020403FA7D7D")
            << Ack;
        QTest::newRow("two inputs in one block")
            << QByteArray("VIDEO OUTPUT ROUTING:\n0 1\n1 2\n2 1\n\n")
            << hex("7B7B01020105F97D7D"
                   "7B7B01020202F77D7D")
            << Ack;
        QTest::newRow("a later line wins") << QByteArray("VIDEO OUTPUT ROUTING:\n0 1\n0 2\n\n")
                                           << hex("7B7B01020201F67D7D") << Ack;
        QTest::newRow("CR LF lines") << QByteArray("VIDEO OUTPUT ROUTING:\r\n3 0\r\n\r\n")
                                     << hex("7B7B01020008FB7D7D") << Ack;
        QTest::newRow("output out of range")
            << QByteArray("VIDEO OUTPUT ROUTING:\n8 0\n\n") << QByteArray() << Nak;
        QTest::newRow("input out of range")
            << QByteArray("VIDEO OUTPUT ROUTING:\n0 8\n\n") << QByteArray() << Nak;
        // setLocked(8) locks the window's output 8, which is panel output 7.
        QTest::newRow("locked output")
            << QByteArray("VIDEO OUTPUT ROUTING:\n7 0\n\n") << QByteArray() << Nak;
        // One locked line refuses the whole block, so no frame goes out for output 0 either.
        QTest::newRow("locked output beside a free one")
            << QByteArray("VIDEO OUTPUT ROUTING:\n0 0\n7 0\n\n") << QByteArray() << Nak;
    }
    void routeBlocksBecomeFrames()
    {
        QFETCH(QByteArray, block);
        QFETCH(QByteArray, wire);
        QFETCH(QByteArray, answer);
        FaceRig rig;
        rig.setup.setLocked(8, true);
        VideohubClient panel;
        QVERIFY(rig.join(panel));
        panel.write(block);
        QCOMPARE(panel.takeUntil("\n\n"), answer);
        // When no frame is expected, the test asks for a single byte within 300 ms, and getting
        // nothing proves nothing was sent.
        QCOMPARE(rig.line.pty.read(wire.isEmpty() ? 1 : int(wire.size()), 300), wire);
    }

    void routingReachesEveryPanelOnlyWhenReported()
    {
        FaceRig rig;
        VideohubClient asking;
        VideohubClient watching;
        QVERIFY(rig.join(asking));
        QVERIFY(rig.join(watching));
        asking.write("VIDEO OUTPUT ROUTING:\n2 4\n\n");
        QCOMPARE(asking.takeUntil("\n\n"), Ack);
        // The frame is on the wire, but the panels are not told until the switcher echoes it back.
        QCOMPARE(rig.line.pty.read(9), hex("7B7B01020404FB7D7D"));
        // Nothing yet: the switcher has not answered.
        QCOMPARE(asking.takeRest(), QByteArray());
        QCOMPARE(watching.takeRest(0), QByteArray());
        rig.line.pty.write(hex("7B7B01020404FB7D7D"));
        const QByteArray update = "VIDEO OUTPUT ROUTING:\n2 4\n\n";
        QCOMPARE(asking.takeUntil("\n\n"), update);
        QCOMPARE(watching.takeUntil("\n\n"), update);
        // A status frame's eight reports arrive as one block.
        QVERIFY(rig.reportStatus());
        QCOMPARE(watching.takeRest(),
                 QByteArray("VIDEO OUTPUT ROUTING:\n0 0\n1 1\n2 2\n3 3\n4 4\n5 5\n6 6\n7 7\n\n"));
    }

    void labelsBecomeTheRoomsNames()
    {
        FaceRig rig;
        VideohubClient naming;
        VideohubClient watching;
        QVERIFY(rig.join(naming));
        QVERIFY(rig.join(watching));
        // The tab is dropped ("Camera1"), and the long label is cut to 24 characters ("Projector
        // in the main ha"). The UTF-8 "Bühne" is kept whole.
        naming.write("INPUT LABELS:\n0 Camera\t1\n4 Projector in the main hall left\n\n"
                     "OUTPUT LABELS:\n7 B\xC3\xBChne\n\n");
        QCOMPARE(naming.takeUntil(Ack), Ack);
        // The naming panel gets an ACK and then the changed labels for each block, in the order it
        // sent them. The watching panel gets only the two updates.
        const QByteArray inputs = "INPUT LABELS:\n0 Camera1\n4 Projector in the main ha\n\n";
        const QByteArray outputs = "OUTPUT LABELS:\n7 B\xC3\xBChne\n\n";
        QCOMPARE(naming.takeUntil("\n\n"), inputs);
        QCOMPARE(naming.takeUntil("\n\n"), Ack);
        QCOMPARE(naming.takeUntil("\n\n"), outputs);
        QCOMPARE(watching.takeRest(), inputs + outputs);

        // Accepted labels are stored in the settings and also become the room setup's names.
        const IoNames stored = loadIoNames(QSettings());
        QCOMPARE(stored.inputs[0], QStringLiteral("Camera1"));
        QCOMPARE(stored.inputs[4], QStringLiteral("Projector in the main ha"));
        QCOMPARE(stored.outputs[7], QString::fromUtf8("B\xC3\xBChne"));
        QCOMPARE(rig.setup.names(), stored);

        // A name given in the window reaches the panels too.
        IoNames names = rig.setup.names();
        names.outputs[0] = QStringLiteral("Stage");
        rig.setup.setNames(names);
        // Only the changed output is sent, not the whole block.
        QCOMPARE(watching.takeRest(), QByteArray("OUTPUT LABELS:\n0 Stage\n\n"));
    }

    void locksBetweenPanelsAndTheWindow()
    {
        FaceRig rig;
        VideohubClient first;
        VideohubClient second;
        QVERIFY(rig.join(first));
        QVERIFY(rig.join(second, OtherPanel));

        first.write("VIDEO OUTPUT LOCKS:\n3 O\n\n");
        QCOMPARE(first.takeUntil("\n\n"), Ack);
        // O means the asking panel owns the lock. Every other panel sees L, and the window locks
        // output 4, counting from 1.
        QCOMPARE(first.takeUntil("\n\n"), QByteArray("VIDEO OUTPUT LOCKS:\n3 O\n\n"));
        QCOMPARE(second.takeUntil("\n\n"), QByteArray("VIDEO OUTPUT LOCKS:\n3 L\n\n"));
        QVERIFY(rig.setup.isLocked(4)); // the window shows it locked

        // The other panel may neither route it nor release it.
        second.write("VIDEO OUTPUT ROUTING:\n3 1\n\nVIDEO OUTPUT LOCKS:\n3 U\n\n");
        // Both the route and the release from the non-owner are refused, and no frame reaches the
        // line.
        QCOMPARE(second.takeRest(), Nak + Nak);
        QCOMPARE(rig.line.pty.read(1, 200), QByteArray());
        // Its owner routes it.
        first.write("VIDEO OUTPUT ROUTING:\n3 1\n\n");
        QCOMPARE(first.takeUntil("\n\n"), Ack);
        QCOMPARE(rig.line.pty.read(9), hex("7B7B01020108FC7D7D"));
        // A panel that comes later sees it as locked, its owner from the same
        // address as owned.
        VideohubClient again;
        QVERIFY(again.connectTo(rig.port));
        // This panel connects from the first panel's address, so it sees output 3 as owned (O).
        QVERIFY(again.takePrelude().contains("VIDEO OUTPUT LOCKS:\n0 U\n1 U\n2 U\n3 O\n"));

        // Forced off by the other panel.
        second.write("VIDEO OUTPUT LOCKS:\n3 F\n\n");
        // F lets another panel force the lock off, and every panel then sees U.
        QCOMPARE(second.takeUntil("\n\n"), Ack);
        QCOMPARE(second.takeUntil("\n\n"), QByteArray("VIDEO OUTPUT LOCKS:\n3 U\n\n"));
        QCOMPARE(first.takeUntil("\n\n"), QByteArray("VIDEO OUTPUT LOCKS:\n3 U\n\n"));
        QVERIFY(!rig.setup.isLocked(4));

        // The window's lock is nobody's: locked for every panel.
        rig.setup.setLocked(6, true);
        QCOMPARE(first.takeUntil("\n\n"), QByteArray("VIDEO OUTPUT LOCKS:\n5 L\n\n"));
        QCOMPARE(second.takeUntil("\n\n"), QByteArray("VIDEO OUTPUT LOCKS:\n5 L\n\n"));
        first.write("VIDEO OUTPUT LOCKS:\n5 O\n\n");
        // A lock set in the window has no owner panel, so it cannot be claimed with O.
        QCOMPARE(first.takeUntil("\n\n"), Nak);
        QVERIFY(rig.setup.isLocked(6));
    }

    void refusedBlocksChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::newRow("unknown block") << QByteArray("HELLO:\n1 2\n\n");
        QTest::newRow("monitoring routing")
            << QByteArray("VIDEO MONITORING OUTPUT ROUTING:\n0 1\n\n");
        QTest::newRow("configuration") << QByteArray("CONFIGURATION:\nTake Mode: true\n\n");
        // Even where a valid line comes first, one bad line refuses the whole block, as the checks
        // in the test show.
        QTest::newRow("label out of range") << QByteArray("INPUT LABELS:\n0 A\n9 B\n\n");
        QTest::newRow("lock letter") << QByteArray("VIDEO OUTPUT LOCKS:\n0 O\n1 X\n\n");
        QTest::newRow("route garbage") << QByteArray("VIDEO OUTPUT ROUTING:\n0 1\nfoo\n\n");
        // The size is given explicitly because the data contains a zero byte.
        QTest::newRow("binary") << QByteArray("\x7B\x7B\x01\x02\x00\x01\xF4\x7D\x7D\n\n", 11);
        // The "0 " prefix pushes the line past MaxLineBytes.
        QTest::newRow("line too long")
            << "INPUT LABELS:\n0 " + QByteArray(videohub::MaxLineBytes, 'x') + "\n\n";
    }
    void refusedBlocksChangeNothing()
    {
        QFETCH(QByteArray, block);
        FaceRig rig;
        VideohubClient panel;
        QVERIFY(rig.join(panel));
        panel.write(block);
        QCOMPARE(panel.takeRest(), Nak);
        QCOMPARE(rig.line.pty.read(1, 100), QByteArray());
        QCOMPARE(rig.setup.names(), IoNames{});
        // No output lock bits are set.
        QCOMPARE(rig.setup.lockedOutputs(), std::uint8_t(0));
        // The panel is still served.
        panel.write("PING:\n\n");
        // After a NAK the connection stays open and is served.
        QCOMPARE(panel.takeUntil("\n\n"), Ack);
    }

    void askedBlocksAreSentAgain()
    {
        FaceRig rig;
        QVERIFY(rig.reportStatus());
        VideohubClient panel;
        QVERIFY(rig.join(panel));
        // A block header with no lines asks for the current state of that block.
        panel.write("VIDEO OUTPUT ROUTING:\n\nOUTPUT LABELS:\n\n");
        QCOMPARE(panel.takeRest(),
                 QByteArray("VIDEO OUTPUT ROUTING:\n0 0\n1 1\n2 2\n3 3\n4 4\n5 5\n6 6\n7 7\n\n"
                            "OUTPUT LABELS:\n0 Output 1\n1 Output 2\n2 Output 3\n3 Output 4\n"
                            "4 Output 5\n5 Output 6\n6 Output 7\n7 Output 8\n\n"));
    }

    void aByteAtATime()
    {
        FaceRig rig;
        VideohubClient panel;
        QVERIFY(rig.join(panel));
        for (const char c : QByteArray("VIDEO OUTPUT ROUTING:\n2 4\n\n")) {
            panel.write(QByteArray(1, c));
            // The short waits make the bytes arrive in separate reads, so the block has to be put
            // back together.
            QTest::qWait(2);
        }
        QCOMPARE(panel.takeUntil("\n\n"), Ack);
        QCOMPARE(rig.line.pty.read(9), hex("7B7B01020404FB7D7D"));
    }

    // A panel that asks and asks but never reads is dropped alone; its
    // neighbour goes on as before.
    void silentClientBesideAWorkingOne()
    {
        FaceRig rig;
        VideohubClient silent;
        VideohubClient working;
        // The tiny buffer that is never read fills the connection, so replies to the queries pile
        // up on the server's side.
        silent.socket().setReadBufferSize(1024); // and nothing is ever taken from it
        QVERIFY(silent.connectTo(rig.port));
        QVERIFY(rig.join(working));
        QByteArray asks;
        for (int k = 0; k < 1000; ++k)
            asks += "INPUT LABELS:\n\n";
        bool dropped = false;
        // Each round sends a thousand queries, and up to 400 rounds run until the socket shows it
        // was dropped.
        for (int round = 0; round < 400 && !dropped; ++round) {
            silent.socket().write(asks);
            QTest::qWait(5);
            dropped = silent.socket().state() == QAbstractSocket::UnconnectedState;
        }
        QVERIFY(dropped || silent.waitForDrop());
        // Only the working panel is left.
        QCOMPARE(rig.server.clients().size(), 1);
        working.write("VIDEO OUTPUT ROUTING:\n2 4\n\n");
        QCOMPARE(working.takeUntil("\n\n"), Ack);
        QCOMPARE(rig.line.pty.read(9), hex("7B7B01020404FB7D7D"));
    }

    void manyClientsAtOnce()
    {
        FaceRig rig;
        std::vector<std::unique_ptr<VideohubClient>> panels;
        // One connection more than MaxClients; the last one is expected to be dropped.
        for (int k = 0; k <= VideohubServer::MaxClients; ++k) {
            panels.push_back(std::make_unique<VideohubClient>());
            QVERIFY(panels.back()->connectTo(rig.port));
        }
        QVERIFY(panels.back()->waitForDrop());
        QCOMPARE(rig.server.clients().size(), VideohubServer::MaxClients);
        panels.front()->write("PING:\n\n");
        // The first panel is still served: it receives its prelude and then an ACK.
        QVERIFY(panels.front()->takeUntil("END PRELUDE:\n\nACK\n\n").endsWith("ACK\n\n"));
        panels.pop_back();
        // The last popped panel is the one already dropped, so only one served client goes away,
        // and the count falls to MaxClients - 1. That freed place lets the late panel join.
        panels.pop_back();
        QTRY_COMPARE(rig.server.clients().size(), VideohubServer::MaxClients - 1);
        VideohubClient late;
        QVERIFY(rig.join(late));
    }

    void allowListKeepsOthersOut()
    {
        FaceRig rig;
        rig.server.setAllowed({*parseAllowedSubnet(QStringLiteral("127.0.0.2/32"))});
        VideohubClient outside;
        QVERIFY(outside.connectTo(rig.port));
        QVERIFY(outside.waitForDrop());
        VideohubClient inside;
        QVERIFY(rig.join(inside, OtherPanel));
    }

    void allowedSubnets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("network") << "192.168.1.0/24" << true;
        // An address without a prefix is accepted, while a host name is not.
        QTest::newRow("one address") << "10.0.0.7" << true;
        QTest::newRow("IPv6") << "fd00::/8" << true;
        QTest::newRow("short address") << "10.0" << false;
        QTest::newRow("prefix too long") << "10.0.0.0/33" << false;
        QTest::newRow("name") << "panel.local" << false;
        QTest::newRow("empty") << "" << false;
    }
    void allowedSubnets()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(parseAllowedSubnet(text).has_value(), valid);
    }

    void panelsHearWhenTheSwitcherGoes()
    {
        test::AutoReconnectOff noReconnect;
        FaceRig rig;
        // Both the guard and the session setting keep the closed line from being reopened during
        // the test.
        rig.line.session.setAutoReconnect(false);
        VideohubClient panel;
        QVERIFY(rig.join(panel));
        // With the master end closed, panels hear "Device present: false". After that, routes are
        // refused, and a new panel gets a prelude without labels, locks or routing.
        rig.line.pty.closeMaster();
        QCOMPARE(panel.takeUntil("\n\n"),
                 QByteArray("VIDEOHUB DEVICE:\nDevice present: false\n\n"));
        panel.write("VIDEO OUTPUT ROUTING:\n2 4\n\n");
        QCOMPARE(panel.takeUntil("\n\n"), Nak);
        VideohubClient late;
        QVERIFY(late.connectTo(rig.port));
        QCOMPARE(late.takePrelude(), QByteArray("PROTOCOL PREAMBLE:\nVersion: 2.8\n\n"
                                                "VIDEOHUB DEVICE:\nDevice present: false\n\n"
                                                "END PRELUDE:\n\n"));
    }
};

QTEST_GUILESS_MAIN(VideohubFaceTest)
#include "test_videohub_face.moc"
