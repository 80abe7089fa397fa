// Whether the switcher took a route, on a real pseudo-terminal: the window's
// check of every route frame that leaves, the answer ridadu-ctl's route waits
// for, and the keep-in-step ask that finds changes made at the switcher.

#include "control/command_runner.h"
#include "core/frame_format.h"
#include "session/keep_in_step.h"
#include "session/route_check.h"
#include "support/session_rig.h"

#include <QSignalSpy>
#include <QTest>

using namespace ridadu;
using test::SessionRig;

namespace {
// QByteArray::fromHex skips characters that are not hex digits, so a frame written with a space in
// it still decodes.
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// A full status in which each output reports its own input. Written before a request, it gives the
// check an old input to name, as in "Output 3 stayed on input 3".
const QByteArray PowerOnStatus = hex("7B7B11080001020304050607257D7D");
const QByteArray ConnectionCheck = hex("7B7B120100037D7D");

// The input is counted from 1 here and goes out as input - 1. The outputs are a mask with bit 0
// for output 1, so echo(5, 0x04) reports input 5 on output 3.
QByteArray echo(int input, std::uint8_t outputs)
{
    return buildFrame(code::Route, {std::uint8_t(input - 1), outputs});
}

// Takes one zero-based input per output, in output order. status({0, 1, 4, ...}) puts input 5 (4 +
// 1) on output 3.
QByteArray status(std::initializer_list<std::uint8_t> inputs)
{
    return buildFrame(code::FullStatus, inputs);
}

// Walks the log from firstSequence up to but not including endSequence and keeps only the Note
// entries' meanings. An empty list means the session noted nothing.
QStringList notes(const TrafficLog &log)
{
    QStringList found;
    for (qint64 i = log.firstSequence(); i < log.endSequence(); ++i)
        if (log.at(i).direction == TrafficDirection::Note)
            found << log.at(i).meaning;
    return found;
}

// The far end takes what the session sent, so the next read sees only what follows.
void settle(SessionRig &rig)
{
    rig.pty.read(1, 300);
}
} // namespace

class RouteCheckTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives four things: the switcher's word before the request (empty means none is
    // sent), the request in words, the reply written back, and the line expected for a miss.
    // windowLine matches the request only by how it starts and ends; it never parses it.
    void windowLine_data()
    {
        QTest::addColumn<QByteArray>("before"); // the switcher's word before the request
        QTest::addColumn<QString>("request");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("line"); // empty: nothing to say
        // One empty array serves twice: it skips the earlier word, and written as the reply it
        // sends nothing at all.
        const QByteArray none;
        QTest::newRow("the echo confirms") << PowerOnStatus << "5 to 3" << echo(5, 0x04) << "";
        QTest::newRow("a full status confirms")
            << PowerOnStatus << "5 to 3" << status({0, 1, 4, 3, 4, 5, 6, 7}) << "";
        // Mask 0x05 asks for outputs 1 and 3, but the echo's 0x01 names only output 1. The
        // power-on status had output 3 on input 3, so the line names that old input.
        QTest::newRow("the echo leaves one output out")
            << PowerOnStatus << "6 to 1 3" << echo(6, 0x01) << "Output 3 stayed on input 3";
        QTest::newRow("several outputs in one line")
            << PowerOnStatus << "6 to 3 5" << echo(6, 0x00)
            << "Output 3 stayed on input 3, output 5 stayed on input 5";
        QTest::newRow("a full status shows the old input")
            << PowerOnStatus << "5 to 3" << PowerOnStatus << "Output 3 stayed on input 3";
        // With no earlier word, the check has no old input to report, so the line only says the
        // output did not take input 5.
        QTest::newRow("no word, nothing known")
            << none << "5 to 3" << none << "Output 3 did not take input 5";
        // A recall after the route must end the waiting check with neither outcome: no miss, no
        // note and no allTaken.
        QTest::newRow("a recall ends the checks waiting")
            << PowerOnStatus << "5 to 3, recall 2" << none << "";
    }
    void windowLine()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, request);
        QFETCH(QByteArray, reply);
        QFETCH(QString, line);
        SessionRig rig;
        QVERIFY(rig.opened);
        RouteCheck check(rig.session);
        QSignalSpy taken(&check, &RouteCheck::allTaken);
        QSignalSpy missed(&check, &RouteCheck::routeNotTaken);
        // Waiting for exactly one parsed frame makes sure the session knows the old routing before
        // the route leaves.
        if (!before.isEmpty()) {
            QSignalSpy frames(&rig.session, &SwitcherSession::frameReceived);
            rig.pty.write(before);
            QTRY_COMPARE(frames.size(), 1);
        }
        // Mask 0x05 is outputs 1 and 3, and 0x14 is outputs 3 and 5. Every other request becomes
        // route(5, 3).
        if (request.startsWith("6 to 1 3"))
            rig.session.routeToOutputs(6, 0x05);
        else if (request.startsWith("6 to 3 5"))
            rig.session.routeToOutputs(6, 0x14);
        else
            rig.session.route(5, 3);
        if (request.endsWith("recall 2"))
            rig.session.recallPreset(2);
        settle(rig);
        rig.pty.write(reply);
        // Rows with no line wait past the reply window, plus a margin, so a late miss would still
        // be caught. They then expect exactly one allTaken, or none when a recall ended the check.
        if (line.isEmpty()) {
            QTest::qWait(RouteCheck::ReplyTimeMs + 500);
            QCOMPARE(missed.size(), 0);
            QCOMPARE(notes(rig.session.traffic()), QStringList());
            QCOMPARE(taken.size(), request.contains("recall") ? 0 : 1);
            return;
        }
        // The miss carries its line as the second argument. The same line must be the only note in
        // the traffic log.
        QTRY_COMPARE_WITH_TIMEOUT(missed.size(), 1, RouteCheck::ReplyTimeMs + 3000);
        QCOMPARE(missed[0][1].toString(), line);
        QCOMPARE(notes(rig.session.traffic()), QStringList{line});
        QCOMPARE(taken.size(), 0);
    }

    // ridadu-ctl's route: done at the switcher's word about it, whichever form.
    void ctlRouteAnswer_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::newRow("the echo") << echo(5, 0x06) << 0 << "";
        QTest::newRow("a full status counts") << status({0, 4, 4, 3, 4, 5, 6, 7}) << 0 << "";
        QTest::newRow("the echo leaves output 3 out")
            << echo(5, 0x02) << 5 << "Output 3 did not take input 5";
        QTest::newRow("a full status shows the old inputs")
            << PowerOnStatus << 5 << "Output 2 stayed on input 2, output 3 stayed on input 3";
        // An echo for input 7 says nothing about input 5. The runner keeps waiting until its 500
        // ms limit runs out, and the error names that limit.
        QTest::newRow("another input's report is no answer")
            << echo(7, 0x01) << 4 << "no answer from the switcher within 500 ms";
        QTest::newRow("silence") << QByteArray() << 4
                                 << "no answer from the switcher within 500 ms";
    }
    void ctlRouteAnswer()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        SessionRig rig;
        QVERIFY(rig.opened);
        // Routes input 5 to outputs 2 and 3 (mask 0x06) with a 500 ms limit.
        CommandRunner runner(rig.session);
        QSignalSpy finished(&runner, &CommandRunner::finished);
        ControlCommand route;
        route.verb = ControlVerb::Route;
        route.input = 5;
        route.outputs = 0x06;
        route.timeoutMs = 500;
        runner.start(route);
        // The first 9 bytes the runner sends must equal the echo frame for the same input and
        // mask, so the request and its echo share one layout.
        QCOMPARE(rig.pty.read(9).toHex(' '), echo(5, 0x06).toHex(' '));
        rig.pty.write(reply);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 3000);
        const auto result = finished[0][0].value<ControlResult>();
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.error, error);
        // The list of outputs not taken is filled only when the exit code is 5.
        QCOMPARE(result.notTaken.empty(), exitCode != 5);
    }

    // A route handed to a window comes back with the same outputs named.
    void notTakenCrossesTheControlSocket()
    {
        // The pairs must come back unchanged through resultLine and parseResultLine. A default
        // result must come back with an empty list.
        ControlResult sent;
        sent.exitCode = exitcode::Refused;
        sent.notTaken = {{3, 2}, {5, 0}};
        QString error;
        const auto back = parseResultLine(resultLine(sent), &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(back->notTaken, sent.notTaken);
        QVERIFY(parseResultLine(resultLine(ControlResult{}), &error)->notTaken.empty());
    }

    // A quiet line is asked for the routing only when nothing else waits on it.
    void keepInStepAsksOnlyAFreeLine_data()
    {
        // Each busy word is set up in keepInStepAsksOnlyAFreeLine. "paused" is KeepInStep's own
        // pause, not a state of the session.
        QTest::addColumn<QString>("busy");
        QTest::addColumn<bool>("asks");
        QTest::newRow("quiet and free") << "" << true;
        QTest::newRow("EDID mode held") << "edid" << false;
        QTest::newRow("a reply awaited") << "watchdog" << false;
        QTest::newRow("a register read waiting") << "register" << false;
        QTest::newRow("a device window open") << "paused" << false;
    }
    void keepInStepAsksOnlyAFreeLine()
    {
        QFETCH(QString, busy);
        QFETCH(bool, asks);
        SessionRig rig;
        QVERIFY(rig.opened);
        KeepInStep keep(rig.session);
        // Entering EDID mode and then writing its acknowledgement stops the watchdog. The line is
        // then held only by EDID mode, not by a reply it is waiting for.
        if (busy == "edid") {
            rig.session.enterEdidMode(EdidModeHolder::HandedCommand, 1);
            settle(rig);
            rig.pty.write(hex("7B7B140004 7D7D")); // acknowledged: no reply is awaited
            QTRY_VERIFY(!rig.session.watchdogRunning());
        } else if (busy == "watchdog") {
            rig.session.checkConnection(false);
        } else if (busy == "register") {
            rig.session.readRegister(1, 0xA0, 0x05);
        }
        // Only the "paused" row pauses the keeper. The other busy rows leave it running, so their
        // silence comes from the session.
        keep.setPaused(busy == "paused");
        keep.setIntervalSeconds(1);
        settle(rig);
        // Within the interval and a half; a register read or a watchdog is
        // over after two seconds, so the window closes before that.
        const QByteArray sent = rig.pty.read(8, 1600);
        // Only the free row may see exactly the connection check; every other row must see no
        // bytes at all.
        QCOMPARE(sent.toHex(' '), (asks ? ConnectionCheck : QByteArray()).toHex(' '));
    }

    // What the answer to an ask moves is noted as changed at the switcher; the
    // same report in answer to anything else is not.
    void keepInStepNotesChangesAtTheSwitcher()
    {
        SessionRig rig;
        QVERIFY(rig.opened);
        KeepInStep keep(rig.session);
        QSignalSpy changed(&keep, &KeepInStep::changedAtSwitcher);
        QSignalSpy reported(&rig.session, &SwitcherSession::routingReported);
        // The power-on status reports all eight outputs, one routingReported each.
        rig.pty.write(PowerOnStatus);
        QTRY_COMPARE(reported.size(), 8);
        // This status answers the session's own checkConnection, not KeepInStep's ask. It moves
        // outputs 2 and 3, yet changedAtSwitcher must stay silent.
        rig.session.checkConnection(false);
        settle(rig);
        rig.pty.write(status({0, 3, 2, 3, 4, 5, 6, 7}));
        QTRY_COMPARE(reported.size(), 16);
        QCOMPARE(changed.size(), 0);

        keep.setIntervalSeconds(1);
        // With a 1 s interval, the ask must go out within 3 s.
        QCOMPARE(rig.pty.read(8, 3000).toHex(' '), ConnectionCheck.toHex(' '));
        // Compared with the previous status {0, 3, 2, 3, 4, 5, 6, 7}, only output 6 (5 → 0) and
        // output 8 (7 → 1) move. With inputs counted from 1, that gives the map {6: 1, 8: 2}.
        rig.pty.write(status({0, 3, 2, 3, 4, 0, 6, 1}));
        QTRY_COMPARE(changed.size(), 1);
        const auto moved = changed[0][0].value<std::map<int, int>>();
        QCOMPARE(moved, (std::map<int, int>{{6, 1}, {8, 2}}));
        QCOMPARE(notes(rig.session.traffic()),
                 QStringList{"changed at the switcher: input 1 → output 6, input 2 → output 8"});
        QCOMPARE(reported.size(), 24); // the lamps and faces hear every output
    }
};

QTEST_GUILESS_MAIN(RouteCheckTest)
#include "test_route_check.moc"
