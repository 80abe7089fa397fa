// The switcher session on a real pseudo-terminal, with no window at all: the
// bytes each operation puts on the wire, what the replies announce, the
// watchdog, a vanished device, and a receive tick that sleeps while idle.

#include "support/session_rig.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

using namespace ridadu;
using test::SessionRig;

namespace {
// Turns a hex literal into raw bytes, so each expected frame can be written just as it appears in
// the switcher's examples.
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// A complete status reply fed from the device end: the status test expects it to announce eight
// routings, output k on input k, and to count as the answer that stops the watchdog.
const QByteArray StatusReply = hex("7B7B11080001020304050607257D7D");
// In the batched rows it counts for exactly one routingReported.
const QByteArray RouteEcho = hex("7B7B01020101F57D7D"); // output 1 from input 2
} // namespace

// Each slot builds its own SessionRig, so no case shares a session, a pseudo-terminal or pending
// bytes with another.
class SwitcherSessionTest : public QObject {
    Q_OBJECT
private slots:
    // One row per operation: the name picks the call made in the test, wire is the exact byte
    // string that must come out at the device end, and echoed says whether frameToEcho fires too.
    // Only the plain-text status request and the connection check go out without an echo.
    void operationsSendTheirFrames_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<bool>("echoed");
        // Literal bytes from the switcher's own examples and captures.
        QTest::newRow("route input 5 to output 3") << "route" << hex("7B7B01020404FB7D7D") << true;
        QTest::newRow("route-all input 1") << "routeToOutputs" << hex("7B7B010200FFF27D7D") << true;
        QTest::newRow("recall Mode8") << "recall" << hex("7B7B030107FB7D7D") << true;
        QTest::newRow("save Mode1") << "save" << hex("7B7B020100F37D7D") << true;
        QTest::newRow("register read") << "read" << hex("7B7B880300A005207D7D") << true;
        QTest::newRow("register write") << "write" << hex("7B7B890407984C056D7D7D") << true;
        QTest::newRow("reset") << "reset" << hex("7B7BAA01019C7D7D") << true;
        QTest::newRow("status text") << "status" << QByteArray("bc \r\n") << false;
        QTest::newRow("connection check") << "check" << hex("7B7B120100037D7D") << false;
    }
    // The call's result must be Sent, exactly wire.size() bytes are read back, and they are
    // compared as spaced hex so a mismatch prints byte by byte.
    void operationsSendTheirFrames()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, wire);
        QFETCH(bool, echoed);
        SessionRig rig;
        QVERIFY(rig.opened);
        QSignalSpy echoes(&rig.session, &SwitcherSession::frameToEcho);
        QSignalSpy sent(&rig.session, &SwitcherSession::bytesSent);
        SwitcherSession &s = rig.session;
        // Every branch below assigns it; the starting value only has to differ from Sent.
        SendResult result = SendResult::WriteFailed;
        // The final else serves the "check" row; checkConnection(false) is also the call that arms
        // the watchdog in the later tests.
        if (operation == "route")
            result = s.route(5, 3);
        else if (operation == "routeToOutputs")
            result = s.routeToOutputs(1);
        else if (operation == "recall")
            result = s.recallPreset(8);
        else if (operation == "save")
            result = s.savePreset(1);
        else if (operation == "read")
            result = s.readRegister(1, 0xA0, 0x05);
        else if (operation == "write")
            result = s.writeRegister(8, 0x98, 0x4C, 0x05);
        else if (operation == "reset")
            result = s.reset();
        else if (operation == "status")
            result = s.requestStatus();
        else
            result = s.checkConnection(false);
        QCOMPARE(result, SendResult::Sent);
        QCOMPARE(rig.pty.read(int(wire.size())).toHex(' '), wire.toHex(' '));
        // Exactly one bytesSent per operation, echoed or not.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(echoes.size(), echoed ? 1 : 0);
    }

    // After close(), calls are refused with PortClosed before any write: routeToOutputs adds no
    // echo, while route still adds one.
    void aClosedPortRefusesBeforeWriting()
    {
        SessionRig rig;
        QSignalSpy closed(&rig.session, &SwitcherSession::closed);
        QSignalSpy echoes(&rig.session, &SwitcherSession::frameToEcho);
        rig.session.close();
        QCOMPARE(closed.size(), 1);
        QCOMPARE(rig.session.routeToOutputs(2), SendResult::PortClosed);
        QCOMPARE(echoes.size(), 0);
        // A crosspoint route is still shown, so the user sees what was meant.
        QCOMPARE(rig.session.route(2, 2), SendResult::PortClosed);
        QCOMPARE(echoes.size(), 1);
        // An empty read at the device end shows that neither refused call wrote anything.
        QCOMPARE(rig.pty.read(1, 200), QByteArray());
    }

    // checkConnection arms the watchdog and the device end answers with the status reply: one
    // frameReceived carrying exactly those bytes, eight routingReported pairs (1,1) through (8,8)
    // in output order, and the watchdog is off afterwards.
    void aStatusReplyReportsEveryOutputAndStopsTheWatchdog()
    {
        SessionRig rig;
        QSignalSpy routing(&rig.session, &SwitcherSession::routingReported);
        QSignalSpy frames(&rig.session, &SwitcherSession::frameReceived);
        rig.session.checkConnection(false);
        QVERIFY(rig.session.watchdogRunning());
        rig.pty.write(StatusReply);
        QTRY_COMPARE(frames.size(), 1);
        QCOMPARE(frames[0][0].toByteArray(), StatusReply);
        QCOMPARE(routing.size(), 8);
        for (int k = 0; k < 8; ++k)
            QCOMPARE(routing[k], (QList<QVariant>{k + 1, k + 1}));
        QVERIFY(!rig.session.watchdogRunning());
    }

    void noAnswerIsAnnouncedOnce()
    {
        SessionRig rig;
        QSignalSpy noAnswer(&rig.session, &SwitcherSession::noAnswer);
        // Shortening the child timer named Timer2 to 50 ms brings noAnswer well inside the QTRY
        // timeout; the 150 ms that follow span three more such intervals and must add no second
        // announcement.
        rig.session.findChild<QTimer *>(QStringLiteral("Timer2"))->setInterval(50);
        rig.session.checkConnection(false);
        QTRY_COMPARE(noAnswer.size(), 1);
        QTest::qWait(150);
        QCOMPARE(noAnswer.size(), 1);
    }

    // Closing the master end makes the device vanish under an open session: connectionLost must
    // come once, leave the port closed and the watchdog stopped, and stay single over the next 100
    // ms.
    void aVanishedDeviceIsLostOnce()
    {
        SessionRig rig;
        QSignalSpy lost(&rig.session, &SwitcherSession::connectionLost);
        rig.session.checkConnection(false);
        rig.pty.closeMaster();
        QTRY_COMPARE(lost.size(), 1);
        QVERIFY(!rig.session.isOpen());
        QVERIFY(!rig.session.watchdogRunning());
        QTest::qWait(100);
        QCOMPARE(lost.size(), 1);
    }

    // On an idle session the tick is parked; two rounds show that it wakes for a frame, parks
    // again, and can be woken a second time.
    void theReceiveTickSleepsWhileIdle()
    {
        SessionRig rig;
        QSignalSpy frames(&rig.session, &SwitcherSession::frameReceived);
        QVERIFY(!rig.session.receiveTickRunning());
        // Each frame wakes the parked tick, which parks again once it is out.
        for (int round = 1; round <= 2; ++round) {
            rig.pty.write(StatusReply);
            QTRY_COMPARE(frames.size(), round);
            // Polled rather than checked once, so the case does not depend on whether the tick
            // stops in the same pass that announces the frame.
            QTRY_VERIFY(!rig.session.receiveTickRunning());
        }
    }

    // Replies that arrive together close as one frame: when it is whole frames
    // back to back each is acted on, in order; anything else is taken as before.
    void repliesArrivingTogether_data()
    {
        // Each row gives the bytes written in one burst, the frames frameReceived must announce,
        // the total number of routingReported signals and whether the watchdog ended up stopped.
        QTest::addColumn<QByteArray>("delivered");
        QTest::addColumn<QList<QByteArray>>("frames"); // announced, in order
        QTest::addColumn<int>("routings");
        QTest::addColumn<bool>("answered"); // the watchdog stopped
        // The echo reports one routing and the status reply eight, 1 + 8 = 9.
        QTest::newRow("route echo + status")
            << RouteEcho + StatusReply << QList<QByteArray>{RouteEcho, StatusReply} << 9 << true;
        // Two status replies report 8 + 8 = 16 routings.
        QTest::newRow("status + status")
            << StatusReply + StatusReply << QList<QByteArray>{StatusReply, StatusReply} << 16
            << true;
        // Trailing bytes that are not a frame spoil the batch: nothing is announced, nothing is
        // routed and the watchdog keeps running.
        QTest::newRow("frame + junk")
            << RouteEcho + hex("0A0D") << QList<QByteArray>() << 0 << false;
        const QByteArray wrongSum = hex("7B7B01020101007D7D");
        // A lone frame with a different checksum byte from RouteEcho is still announced and gives
        // one routing, yet does not count as an answer.
        QTest::newRow("one frame, wrong checksum")
            << wrongSum << QList<QByteArray>{wrongSum} << 1 << false;
        // With a bad frame behind a good one the burst is not whole frames back to back, so all of
        // it is announced as a single frame and yields one routing.
        QTest::newRow("route echo + frame with wrong checksum, taken as one")
            << RouteEcho + wrongSum << QList<QByteArray>{RouteEcho + wrongSum} << 1 << false;
    }
    void repliesArrivingTogether()
    {
        QFETCH(QByteArray, delivered);
        QFETCH(QList<QByteArray>, frames);
        QFETCH(int, routings);
        QFETCH(bool, answered);
        SessionRig rig;
        QSignalSpy routing(&rig.session, &SwitcherSession::routingReported);
        QSignalSpy received(&rig.session, &SwitcherSession::frameReceived);
        auto *tick = rig.session.findChild<QTimer *>(QStringLiteral("Timer1"));
        // Blocking its signals keeps the timer running but stops its timeouts from reaching
        // receiveTick, so the four calls by hand below are the only ticks.
        tick->blockSignals(true);
        rig.session.checkConnection(false);
        rig.pty.write(delivered);
        // The timer turning active shows the session has seen the bytes arrive and they are ready
        // to be taken in.
        QTRY_VERIFY(tick->isActive());
        for (int k = 0; k < 4; ++k) // the bytes, then three quiet ticks close the frame
            rig.session.receiveTick();
        QList<QByteArray> announced;
        for (const auto &arguments : received)
            announced << arguments[0].toByteArray();
        QCOMPARE(announced, frames);
        QCOMPARE(routing.size(), routings);
        // answered is set against the watchdog being stopped, so true means the burst counted as
        // the device's reply.
        QCOMPARE(!rig.session.watchdogRunning(), answered);
    }

    // A pseudo-terminal's number goes to the next one opened (a terminal
    // window, say): it is not the switcher, and nothing is written into it.
    void aNewPseudoTerminalWithTheSameNumberIsLeftAlone()
    {
        // The session opens the slave path of this pair; resetting the pair makes that device
        // vanish.
        auto first = std::make_unique<test::PtyPair>();
        const QString path = first->slavePath();
        SwitcherSession session;
        QVERIFY(session.openDevice(path).ok);
        QSignalSpy lost(&session, &SwitcherSession::connectionLost);
        first.reset();
        QTRY_COMPARE(lost.size(), 1);
        // Lower free numbers go first: hold them until ours comes round.
        std::vector<std::unique_ptr<test::PtyPair>> others;
        std::unique_ptr<test::PtyPair> same;
        // New pairs are opened until one gets the old path back, giving up after 64; each pair
        // that does not match is kept in others, so its number stays taken and is not handed out
        // again.
        while (!same && others.size() < 64) {
            auto next = std::make_unique<test::PtyPair>();
            QVERIFY(next->isValid());
            if (next->slavePath() == path)
                same = std::move(next);
            else
                others.push_back(std::move(next));
        }
        if (!same)
            QSKIP("another program holds the pseudo-terminal's number now");
        // Nothing may be written into the reused terminal for three reconnect poll periods, and
        // the session neither reopens nor waits to reconnect.
        QCOMPARE(same->read(1, 3 * ReconnectWatch::PollMs).toHex(' '), QByteArray());
        QVERIFY(!session.isOpen());
        QVERIFY(!session.waitingToReconnect());
    }

    // The first tick by hand takes the bytes in, the next two quiet ones announce nothing, and the
    // third closes the frame and leaves the timer stopped.
    void aFrameClosesOnTheThirdQuietTick()
    {
        SessionRig rig;
        QSignalSpy frames(&rig.session, &SwitcherSession::frameReceived);
        // Driven by hand: the timer wakes on the bytes, but its beats go nowhere.
        auto *tick = rig.session.findChild<QTimer *>(QStringLiteral("Timer1"));
        tick->blockSignals(true);
        rig.pty.write(StatusReply);
        QTRY_VERIFY(tick->isActive());
        rig.session.receiveTick(); // takes the bytes into the frame
        for (int quiet = 1; quiet <= 2; ++quiet) {
            rig.session.receiveTick();
            QCOMPARE(frames.size(), 0);
        }
        rig.session.receiveTick();
        QCOMPARE(frames.size(), 1);
        QVERIFY(!tick->isActive());
    }
};

QTEST_GUILESS_MAIN(SwitcherSessionTest)
#include "test_switcher_session.moc"
