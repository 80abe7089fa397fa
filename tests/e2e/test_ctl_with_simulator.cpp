// ridadu-ctl against the switcher simulator on a pseudo-terminal: each verb's
// bytes on the wire and what it prints, --json read back, the exit code of each
// failure with nothing sent, and an EDID read, write --verify and read-back.

#include "core/frame_format.h"
#include "core/hex_text.h"
#include "model/io_names.h"
#include "support/edid_fixture.h"
#include "support/sim_process.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace ridadu;
using test::SimProcess;

namespace {
// The exit code, or -1 when the client crashed or was killed after 30 s, and both output streams
// as text.
struct CtlRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// What status prints for the simulator's start state, each output on the input of its own number;
// recall of preset 2 prints the same.
const QString Identity = QStringLiteral("output 1 ← input 1\noutput 2 ← input 2\n"
                                        "output 3 ← input 3\noutput 4 ← input 4\n"
                                        "output 5 ← input 5\noutput 6 ← input 6\n"
                                        "output 7 ← input 7\noutput 8 ← input 8\n");
} // namespace

class CtlWithSimulatorTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString link() const { return dir.filePath("com"); }

    // Runs ridadu-ctl in the test's folder, where COM1 means the simulator.
    CtlRun ctl(const QStringList &arguments)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RIDADU_COM1"), link());
        // XDG_CONFIG_HOME inside dir makes ridadu-ctl read the settings file the lock and name
        // tests write, not the user's own.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath("config"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(RIDADU_CTL_PATH), arguments);
        // Killed after 30 s, so a client that hangs fails its comparisons instead of blocking the
        // run.
        if (!p.waitForFinished(30000))
            p.kill();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // Every frame or line the simulator received, in order.
    static QStringList received(const SimProcess &sim)
    {
        QStringList lines;
        // Log lines starting "<- " are what the simulator received; the part after the prefix up
        // to the first double space is the hex frame, without any description after it.
        for (const QString &line : sim.log().split(u'\n'))
            if (line.startsWith(QStringLiteral("<- ")))
                lines << line.mid(3).section(QStringLiteral("  "), 0, 0);
        return lines;
    }

private slots:
    void verbs_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("wire");
        QTest::addColumn<QString>("printed");
        // Each row: the arguments, the frames the simulator must receive in order, and the exact
        // standard output.
        QTest::newRow("status") << QStringList{"status"} << QStringList{"7B 7B 12 01 00 03 7D 7D"}
                                << Identity;
        // Outputs 1, 2 and 5 become mask 0x13 (bits 0, 1 and 4), and input 3 goes on the wire as
        // 02, one less than its number.
        QTest::newRow("route to three outputs")
            << QStringList{"route", "3", "1", "2", "5"} << QStringList{"7B 7B 01 02 02 13 08 7D 7D"}
            << "output 1 ← input 3\noutput 2 ← input 3\noutput 5 ← input 3\n";
        QTest::newRow("route to all")
            << QStringList{"route", "4", "all"} << QStringList{"7B 7B 01 02 03 FF F5 7D 7D"}
            << QString(Identity).replace(QRegularExpression(QStringLiteral("input \\d")),
                                         QStringLiteral("input 4"));
        // Presets are one less on the wire as well: recall 2 sends 01 and save 8 sends 07.
        QTest::newRow("recall") << QStringList{"recall", "2"}
                                << QStringList{"7B 7B 03 01 01 F5 7D 7D"} << Identity;
        QTest::newRow("save") << QStringList{"save", "8"} << QStringList{"7B 7B 02 01 07 FA 7D 7D"}
                              << QString();
        QTest::newRow("register write")
            << QStringList{"register", "write", "1", "20", "10", "3f"}
            << QStringList{"7B 7B 89 04 00 20 10 3F EC 7D 7D"} << QString();
        // The register address is hex with or without 0x: 0x20 here and 20 in the write row give
        // the same byte.
        QTest::newRow("register read") << QStringList{"register", "read", "1", "0x20", "10"}
                                       << QStringList{"7B 7B 88 03 00 20 10 AB 7D 7D"} << "0x00\n";
        QTest::newRow("reset") << QStringList{"reset"} << QStringList{"7B 7B AA 01 01 9C 7D 7D"}
                               << QString();
        // send takes hex tokens, 1 standing for 01; the reply frame is printed as one line of hex.
        QTest::newRow("send") << QStringList{"--timeout", "400", "send", "7B", "7B", "12",
                                             "1",         "0",   "3",    "7D", "7D"}
                              << QStringList{"7B 7B 12 01 00 03 7D 7D"}
                              << "7B 7B 11 08 00 01 02 03 04 05 06 07 25 7D 7D\n";
    }
    void verbs()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, wire);
        QFETCH(QString, printed);
        SimProcess sim;
        QVERIFY(sim.start({"--link", link()}));
        const CtlRun run = ctl(arguments);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, printed);
        // QTRY, because the simulator's log may lag behind the client's exit.
        QTRY_COMPARE(received(sim), wire);
        QVERIFY(sim.stop());
    }

    void jsonReadsBack()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--link", link()}));
        // The outputs object holds only the routed outputs, keyed by output number as text, each
        // giving its input.
        const CtlRun run = ctl({"--json", "--port", "COM1", "route", "6", "2", "7"});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject outputs = QJsonDocument::fromJson(run.out.toUtf8())["outputs"].toObject();
        QCOMPARE(outputs.keys(), (QStringList{"2", "7"}));
        QCOMPARE(outputs["2"].toInt(), 6);
        QCOMPARE(outputs["7"].toInt(), 6);
        QVERIFY(sim.stop());
    }

    // A route an output did not take: what the switcher reported, exit 5, and
    // the outputs named on standard error and in the JSON object.
    void routeNotTaken()
    {
        SimProcess sim;
        // --stuck-outputs 3 makes the simulator leave output 3 alone: the client prints the output
        // that took the route, names the other on standard error and exits 5.
        QVERIFY(sim.start({"--link", link(), "--stuck-outputs", "3"}));
        const CtlRun run = ctl({"route", "6", "2", "3"});
        QCOMPARE(run.exitCode, 5);
        QCOMPARE(run.out, QStringLiteral("output 2 ← input 6\n"));
        QCOMPARE(run.err, QStringLiteral("ridadu-ctl: Output 3 did not take input 6\n"));

        const CtlRun json = ctl({"--json", "route", "6", "2", "3"});
        QCOMPARE(json.exitCode, 5);
        const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(o["outputs"].toObject(), (QJsonObject{{"2", 6}}));
        // not_taken maps output 3 to null, since no input is known for it.
        QCOMPARE(o["not_taken"].toObject(), (QJsonObject{{"3", QJsonValue()}}));
        QCOMPARE(o["exit"].toInt(), 5);
        QCOMPARE(o["error"].toString(), QStringLiteral("Output 3 did not take input 6"));
        QVERIFY(sim.stop());
    }

    // Each failure has its exit code and one line naming the problem; a usage
    // error or a refused file sends nothing at all.
    void failures_data()
    {
        QTest::addColumn<QStringList>("simOptions");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::addColumn<bool>("nothingSent");
        // A test EDID with byte 200 changed, so block 1 (bytes 128 to 255) fails its checksum; the
        // short file holds 2 bytes.
        QByteArray spoiled = test::testEdid(7);
        spoiled[200] = char(spoiled[200] + 1);
        const QString bad = test::writeTestFile(dir.filePath("bad.bin"), spoiled);
        const QString shortFile =
            test::writeTestFile(dir.filePath("short.bin"), QByteArray::fromHex("00FF"));
        // Made once per run; a FIFO must be refused as not a regular file like a device is.
        const QString fifo = dir.filePath("edid.fifo");
        if (!QFileInfo::exists(fifo))
            mkfifo(QFile::encodeName(fifo).constData(), 0600);
        const QStringList none;
        // Exit 2 for usage and unusable files, 3 for a port that cannot open, 4 for no answer, 5
        // for what the switcher or the data refused.
        QTest::newRow("input out of range")
            << none << QStringList{"route", "9", "1"} << 2 << "input must be 1-8, not '9'" << true;
        QTest::newRow("no outputs")
            << none << QStringList{"route", "3"} << 2 << "route needs outputs" << true;
        QTest::newRow("preset 0") << none << QStringList{"recall", "0"} << 2
                                  << "preset must be 1-8, not '0'" << true;
        QTest::newRow("non-hex token")
            << none << QStringList{"send", "7B", "ZZ"} << 2 << "'ZZ' is not a hex byte" << true;
        QTest::newRow("bad register") << none << QStringList{"register", "read", "1", "2G", "1"}
                                      << 2 << "DEV must be a hex byte" << true;
        QTest::newRow("unknown verb")
            << none << QStringList{"frobnicate"} << 2 << "unknown verb 'frobnicate'" << true;
        QTest::newRow("missing file")
            << none << QStringList{"edid", "write", "3", dir.filePath("none.bin")} << 2
            << "cannot read" << true;
        QTest::newRow("wrong size") << none << QStringList{"edid", "write", "3", shortFile} << 2
                                    << "holds 2 bytes, not 128 or 256" << true;
        QTest::newRow("failing checksum") << none << QStringList{"edid", "write", "3", bad} << 5
                                          << "the checksum of block 1 is wrong" << true;
        // A port above 65535 is refused with the whole line given, which failures compares exactly
        // because it ends in a newline.
        QTest::newRow("bad serial server")
            << none << QStringList{"--port", "tcp://switcher:99999", "status"} << 2
            << "ridadu-ctl: \"tcp://switcher:99999\" is not a usable network address: the port "
               "\"99999\" is not a number from 1 to 65535. Write it as tcp://HOST:PORT, for "
               "example tcp://192.168.1.50:4001.\n"
            << true;
        QTest::newRow("port missing")
            << none << QStringList{"--port", dir.filePath("gone"), "status"} << 3 << "cannot open"
            << true;
        // Frames do go out here, so nothingSent is false; the status waits 300 ms for an answer
        // that never comes.
        QTest::newRow("no answer")
            << QStringList{"--silent"} << QStringList{"--timeout", "300", "status"} << 4
            << "no answer from the switcher within 300 ms" << false;
        // --chatter keeps the simulator sending bytes that are no answer; the wait must still end
        // at the 500 ms timeout.
        QTest::newRow("no answer from a peer that never falls quiet")
            << QStringList{"--silent", "--chatter", "50"}
            << QStringList{"--timeout", "500", "status"} << 4
            << "no answer from the switcher within 500 ms" << false;
        // /proc/x.bin cannot be written; the client refuses before anything goes on the wire.
        QTest::newRow("-o cannot be written")
            << none << QStringList{"edid", "read", "1", "-o", "/proc/x.bin"} << 2 << "cannot write"
            << true;
        QTest::newRow("-o is a folder")
            << none << QStringList{"edid", "read", "1", "-o", dir.path()} << 2
            << "is not a regular file" << true;
        QTest::newRow("EDID from a device")
            << none << QStringList{"edid", "write", "1", "/dev/zero"} << 2
            << "/dev/zero is not a regular file" << true;
        QTest::newRow("EDID from a FIFO") << none << QStringList{"edid", "write", "1", fifo} << 2
                                          << "is not a regular file" << true;
        // The simulator refuses the read, so frames were sent and the exit is 5.
        QTest::newRow("read refused")
            << QStringList{"--edid-read-fails"} << QStringList{"edid", "read", "3"} << 5
            << "make sure that the HDMI input and output connected" << false;
    }
    void sendStopsAtItsDeadlineWhileThePeerChatters()
    {
        SimProcess sim;
        // With chatter every 50 ms the line never falls quiet; send must still stop at its 1500 ms
        // deadline and print what it received.
        QVERIFY(sim.start({"--link", link(), "--chatter", "50"}));
        const CtlRun run =
            ctl({"--timeout", "1500", "send", "7B", "7B", "12", "01", "00", "03", "7D", "7D"});
        QCOMPARE(run.exitCode, 0); // within the test's 30 s, not never
        QVERIFY2(run.out.contains("7B 7B 01 02 02 03"), qPrintable(run.out));
        QVERIFY(sim.stop());
    }

    void failures()
    {
        QFETCH(QStringList, simOptions);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QFETCH(bool, nothingSent);
        SimProcess sim;
        QVERIFY(sim.start(QStringList{"--link", link()} + simOptions));
        const CtlRun run = ctl(arguments);
        QCOMPARE(run.exitCode, exitCode);
        // Every error line starts with the program's name prefix.
        QVERIFY2(run.err.startsWith(QStringLiteral("ridadu-ctl: ")), qPrintable(run.err));
        if (says.endsWith(u'\n')) // the whole line: a reason must not be wrapped twice
            QCOMPARE(run.err, says);
        else
            QVERIFY2(run.err.contains(says), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        // A short wait lets a wrongly sent frame reach the log before it is checked to be empty.
        QTest::qWait(100);
        if (nothingSent)
            QCOMPARE(received(sim), QStringList());
        QVERIFY(sim.stop());
    }

    // The window's lock rule: a named locked output and a recall are refused
    // unless forced; a route to all leaves the locked outputs where they are.
    void locks_data()
    {
        // The locks/outputs bitmask written to settings, bit n−1 for output n: 0x04 is output 3,
        // 0x44 outputs 3 and 7, 0x14 outputs 3 and 5.
        QTest::addColumn<int>("locked");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("routedMask"); // -1: a recall; 0: nothing sent
        QTest::addColumn<QString>("says");   // on standard error when refused, else output
        const auto row = [](const char *name, int locked, const QStringList &arguments,
                            int exitCode, int routedMask, const QString &says) {
            QTest::newRow(name) << locked << arguments << exitCode << routedMask << says;
        };
        const QStringList recall{"recall", "2"};
        const QStringList all{"route", "4", "all"};
        const QStringList three{"route", "4", "3"};
        const QStringList force{"--force"};
        row("recall, nothing locked", 0, recall, 0, -1, "output 8 ← input 8\n");
        // Preset 2 may move output 3, so the recall is refused with exit 5 and nothing is sent.
        row("recall, 3 locked", 0x04, recall, 5, 0,
            "ridadu-ctl: preset 2 may change the locked output 3; --force recalls it anyway\n");
        row("recall, 3 and 7 locked", 0x44, recall, 5, 0, "the locked outputs 3, 7;");
        row("recall --force, 3 locked", 0x04, recall + force, 0, -1, "output 3 ← input 3 (locked)");
        row("all, nothing locked", 0, all, 0, 0xFF, "output 3 ← input 4\n");
        // Route to all with output 3 locked sends mask 0xFB, every bit but output 3, then asks
        // where output 3 stayed.
        row("all, 3 locked", 0x04, all, 0, 0xFB, "output 3 is locked: left on input 3\n");
        row("all, 3 and 5 locked", 0x14, all, 0, 0xEB,
            "output 2 ← input 4\noutput 4 ← input 4\noutput 6 ← input 4\noutput 7 ← input 4\n"
            "output 8 ← input 4\noutput 3 is locked: left on input 3\n"
            "output 5 is locked: left on input 5\n");
        // With every output locked nothing is left to route: exit 5 and nothing sent.
        row("all, every output locked", 0xFF, all, 5, 0,
            "outputs 1, 2, 3, 4, 5, 6, 7, 8 are locked");
        row("all --force, 3 locked", 0x04, all + force, 0, 0xFF, "output 3 ← input 4 (locked)\n");
        row("one output, 3 locked", 0x04, three, 5, 0,
            "ridadu-ctl: output 3 is locked; --force routes it anyway\n");
        row("one output --force, 3 locked", 0x04, three + force, 0, 0x04,
            "output 3 ← input 4 (locked)\n");
        row("another output, 3 locked", 0x04, QStringList{"route", "4", "2"}, 0, 0x02,
            "output 2 ← input 4\n");
    }
    void locks()
    {
        QFETCH(int, locked);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(int, routedMask);
        QFETCH(QString, says);
        const QString settingsFile = dir.filePath("config/ridadu8r8/ridadu8r8.conf");
        // Written before the client starts and removed right after it, so the next row starts
        // without locks.
        QSettings(settingsFile, QSettings::IniFormat).setValue("locks/outputs", locked);
        SimProcess sim;
        QVERIFY(sim.start({"--link", link()}));
        const CtlRun run = ctl(arguments);
        QFile::remove(settingsFile);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2((exitCode == 0 ? run.out : run.err).contains(says), qPrintable(run.out + run.err));
        QStringList wire;
        // The expected frames come from the same frame builder and hex text the client uses:
        // preset 2 as byte 0x01, input 4 as 0x03 with the row's mask.
        if (routedMask == -1)
            wire << spacedHex(buildFrame(code::RecallPreset, {0x01}));
        else if (routedMask != 0)
            wire << spacedHex(buildFrame(code::Route, {0x03, std::uint8_t(routedMask)}));
        // A route to all that skipped locked outputs is followed by a status query; a full 0xFF
        // route is not.
        if (arguments.contains("all") && routedMask != 0 && routedMask != 0xFF)
            wire << "7B 7B 12 01 00 03 7D 7D"; // then where the locked outputs stayed
        // Nothing expected: wait first so a wrongly sent frame has time to appear, since QTRY
        // would pass at once on the empty log.
        if (wire.isEmpty())
            QTest::qWait(100);
        QTRY_COMPARE(received(sim), wire);
        QVERIFY(sim.stop());
    }

    // With --json an error is also one JSON object on standard output.
    void jsonErrors_data()
    {
        QTest::addColumn<QStringList>("simOptions");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        // The exact error text, expected on standard error after the prefix and as the JSON error
        // field next to the exit code.
        QTest::newRow("no answer")
            << QStringList{"--silent"} << QStringList{"--json", "--timeout", "300", "status"} << 4
            << QStringLiteral("no answer from the switcher within 300 ms on COM1 (%1)").arg(link());
        QTest::newRow("usage") << QStringList{} << QStringList{"route", "9", "1", "--json"} << 2
                               << "input must be 1-8, not '9'";
    }
    void jsonErrors()
    {
        QFETCH(QStringList, simOptions);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        SimProcess sim;
        QVERIFY(sim.start(QStringList{"--link", link()} + simOptions));
        const CtlRun run = ctl(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err, QStringLiteral("ridadu-ctl: %1\n").arg(error));
        // Exactly one line on standard output, so the JSON is one object even on error.
        QVERIFY2(run.out.endsWith(u'\n') && run.out.count(u'\n') == 1, qPrintable(run.out));
        const QJsonObject o = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(o["error"].toString(), error);
        QCOMPARE(o["exit"].toInt(), exitCode);
        QVERIFY(sim.stop());
    }

    // The window's names and locks, from the same settings file.
    void namesAndLocks()
    {
        {
            // The inner scope ends the QSettings, which writes the file before ridadu-ctl reads
            // it.
            QSettings settings(dir.filePath("config/ridadu8r8/ridadu8r8.conf"),
                               QSettings::IniFormat);
            IoNames names;
            // inputs[4] is printed as input 5 and outputs[2] as output 3: the arrays count from
            // zero, the printed numbers from one.
            names.inputs[4] = QStringLiteral("Blu-ray");
            names.outputs[2] = QStringLiteral("Projector");
            saveIoNames(settings, names);
            settings.setValue(QStringLiteral("locks/outputs"), 0x04); // output 3
        }
        SimProcess sim;
        QVERIFY(sim.start({"--link", link()}));
        // Output 3 is locked, so the whole route is refused with exit 5 and nothing sent, output 2
        // included.
        CtlRun run = ctl({"route", "5", "2", "3"});
        QCOMPARE(run.exitCode, 5);
        QCOMPARE(run.err, QStringLiteral("ridadu-ctl: output 3 Projector is locked; --force "
                                         "routes it anyway\n"));
        // --force routes the locked output; "(locked)" marks it in the line.
        run = ctl({"route", "5", "3", "--force"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("output 3 Projector ← input 5 Blu-ray (locked)\n"));
        // Route to all then leaves output 3 on input 5 from the forced route and names it last.
        run = ctl({"route", "2", "all"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.endsWith("output 8 ← input 2\n"
                                  "output 3 Projector is locked: left on input 5 Blu-ray\n"),
                 qPrintable(run.out));
        QVERIFY2(!run.out.contains("output 3 Projector ←"), qPrintable(run.out));
        run = ctl({"--json", "status"});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(o["outputs"].toObject()["3"].toInt(), 5);
        QCOMPARE(o["names"].toObject()["inputs"].toObject()["5"].toString(),
                 QStringLiteral("Blu-ray"));
        QCOMPARE(o["locked"].toArray(), QJsonArray{3});
        // Four frames in order: the forced route, the route to all with mask 0xFB, the status
        // after it, and the --json status; the refused first command sent nothing.
        QCOMPARE(received(sim),
                 (QStringList{"7B 7B 01 02 04 04 FB 7D 7D", "7B 7B 01 02 01 FB EF 7D 7D",
                              "7B 7B 12 01 00 03 7D 7D", "7B 7B 12 01 00 03 7D 7D"}));
        QVERIFY(sim.stop());
        QFile::remove(dir.filePath("config/ridadu8r8/ridadu8r8.conf"));
    }

    // A read whose check fails keeps its bytes; with --json it is still one
    // object, which carries the error too.
    void edidReadFailingItsCheck_data()
    {
        QTest::addColumn<bool>("toFile");
        QTest::newRow("bytes printed") << false;
        QTest::newRow("bytes to a file") << true;
    }
    void edidReadFailingItsCheck()
    {
        QFETCH(bool, toFile);
        // The sample EDID with its last byte changed, so block 1's checksum fails; the simulator
        // serves it as input 3's EDID.
        QByteArray stored = test::sampleEdid("lg-tv-sscr2.bin");
        stored[255] = char(stored[255] + 1);
        const QString storedPath = test::writeTestFile(dir.filePath("stored.bin"), stored);
        SimProcess sim;
        QVERIFY(sim.start({"--link", link(), "--edid-file", "3:" + storedPath}));
        QStringList arguments{"--json", "edid", "read", "3"};
        const QString readPath = dir.filePath("read.bin");
        if (toFile)
            arguments << "-o" << readPath;
        const CtlRun run = ctl(arguments);
        // Exit 5 with the check text on standard error and in JSON as both check and error; the
        // bytes are still delivered, to the file or as hex in bytes.
        QCOMPARE(run.exitCode, 5);
        const QString check = QStringLiteral("CheckSum error! (block 1)");
        QCOMPARE(run.err, "ridadu-ctl: " + check + "\n");
        QVERIFY2(run.out.endsWith(u'\n') && run.out.count(u'\n') == 1, qPrintable(run.out));
        const QJsonObject o = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(o["input"].toInt(), 3);
        QCOMPARE(o["check"].toString(), check);
        QCOMPARE(o["error"].toString(), check);
        QCOMPARE(o["exit"].toInt(), 5);
        if (toFile) {
            QCOMPARE(o["file"].toString(), readPath);
            QFile read(readPath);
            QVERIFY(read.open(QIODevice::ReadOnly));
            QCOMPARE(read.readAll(), stored);
        } else {
            QCOMPARE(QByteArray::fromHex(o["bytes"].toString().toLatin1()), stored);
        }
        QVERIFY(sim.stop());
    }

    void edidReadWriteVerifyRoundTrip()
    {
        SimProcess sim;
        QVERIFY(sim.start(
            {"--link", link(), "--edid-file", "3:" + test::sampleEdidPath("lg-tv-sscr2.bin")}));
        const QString first = dir.filePath("input3.bin");
        // Reads input 3 into a file, which must hold the sample byte for byte.
        CtlRun run = ctl({"edid", "read", "3", "-o", first});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("EDID OK\n"));
        QFile read(first);
        QVERIFY(read.open(QIODevice::ReadOnly));
        QCOMPARE(read.readAll(), test::sampleEdid("lg-tv-sscr2.bin"));

        // Writes that file to input 6 with --verify; the simulator must have received the frame
        // into EDID mode, and its last frame must be the one out again.
        run = ctl({"edid", "write", "6", first, "--verify"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, QStringLiteral("input 6: EDID written, Verified\n"));
        QCOMPARE(run.exitCode, 0);
        QVERIFY(received(sim).contains("7B 7B 14 02 00 00 06 7D 7D")); // into EDID mode
        QVERIFY(received(sim).endsWith("7B 7B 14 02 01 01 08 7D 7D")); // and out again

        // Read back from input 6 as JSON: the bytes equal the sample and the check says EDID OK.
        run = ctl({"--json", "edid", "read", "6"});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(QByteArray::fromHex(o["bytes"].toString().toLatin1()),
                 test::sampleEdid("lg-tv-sscr2.bin"));
        QCOMPARE(o["check"].toString(), QStringLiteral("EDID OK"));
        QVERIFY(sim.stop());
    }
};

QTEST_MAIN(CtlWithSimulatorTest)
#include "test_ctl_with_simulator.moc"
