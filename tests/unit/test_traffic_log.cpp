// The traffic log: bounded and in order under a flood, and fed by the session
// with what really crossed the pseudo-terminal, dropped pieces included.

#include "core/texts_local.h"
#include "session/traffic_log_file.h"
#include "session/traffic_text.h"
#include "support/session_rig.h"

#include <QDateTime>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ridadu;
using test::SessionRig;

namespace {
// Turns a hex literal into raw bytes for frames that are compared or fed to the log.
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// The decimal text of n followed by CRLF, so each n gives its own piece, growing with the digits:
// 42 gives "42\r\n", four bytes.
QByteArray numbered(qint64 n)
{
    return QByteArray::number(n) + "\r\n";
}
} // namespace

// TrafficLog on its own, the session feeding it, its text and CSV lines, and TrafficLogFile
// writing to a file, a pipe, /dev/full or a path that moves.
class TrafficLogTest : public QObject {
    Q_OBJECT
private slots:
    // What entry n holds: "unique" bytes each, a cycle of 15 pieces as a
    // flood chopped into 49-byte drops repeats, or one status among new ones.
    static QByteArray floodBytes(const QString &kind, qint64 n)
    {
        // Only fifteen distinct pieces however long the flood: entry 47 holds "2\r\n", since 47 %
        // 15 = 2.
        if (kind == "cycle of 15")
            return numbered(n % 15);
        // Even entries share one status frame and odd ones stay unique, so the same piece keeps
        // being recorded all through the flood.
        if (kind == "one piece among new ones" && n % 2 == 0)
            return hex("7B7B11080001020304050607257D7D");
        return numbered(n);
    }
    // capacity bounds the log and recorded is how many pieces go in; the rows overflow it by far,
    // overflow the default size by exactly one, or stop one short of filling it.
    void keepsTheNewestInOrderUnderAFlood_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("recorded");
        QTest::addColumn<QString>("kind");
        QTest::newRow("small log, long flood") << 1000 << 25'000 << "unique";
        QTest::newRow("default capacity, one past")
            << int(TrafficLog::DefaultCapacity) << TrafficLog::DefaultCapacity + 1 << "unique";
        QTest::newRow("not yet full") << 1000 << 999 << "unique";
        QTest::newRow("repeated pieces") << 1000 << 25'000 << "cycle of 15";
        QTest::newRow("a piece in use holds nothing back")
            << 1000 << 25'000 << "one piece among new ones";
    }
    void keepsTheNewestInOrderUnderAFlood()
    {
        QFETCH(int, capacity);
        QFETCH(int, recorded);
        QFETCH(QString, kind);
        TrafficLog log(capacity);
        for (int i = 0; i < recorded; ++i)
            log.recordSent(floodBytes(kind, i));
        // With capacity 1000 and 25000 recorded, 1000 entries are kept, sequences 24000 to 24999,
        // and endSequence is 25000, one past the last.
        const int kept = std::min(capacity, recorded);
        QCOMPARE(log.size(), kept);
        // Sequences count every entry ever recorded, not only those still held.
        QCOMPARE(log.endSequence(), qint64(recorded));
        QCOMPARE(log.firstSequence(), qint64(recorded - kept));
        // Both clocks must not go backwards from one kept entry to the next; -1 and 0 let the
        // first entry pass.
        qint64 lastNs = -1, lastMs = 0;
        QSet<QByteArray> distinct;
        for (qint64 s = log.firstSequence(); s < log.endSequence(); ++s) {
            const TrafficEntry &e = log.at(s);
            QCOMPARE(e.sequence, s);
            // floodBytes(kind, s) rebuilds what entry s was given, so an entry that is out of
            // place or overwritten shows as a byte mismatch.
            QCOMPARE(e.bytes, floodBytes(kind, s));
            QVERIFY(e.monotonicNs >= lastNs);
            QVERIFY(e.wallClockMs >= lastMs);
            lastNs = e.monotonicNs;
            lastMs = e.wallClockMs;
            distinct.insert(e.bytes);
        }
        // Each distinct piece once, give or take a few recent ones held twice.
        qint64 distinctBytes = 0;
        for (const QByteArray &bytes : distinct)
            distinctBytes += bytes.size();
        // The allowance is 64 × 30 = 1920 bytes over the distinct total. With the cycle of 15 the
        // distinct pieces sum to 50 bytes, ten of three bytes and five of four, while 1000
        // separate copies would take about 3300 bytes, so a log that stored each repeat anew would
        // fail here.
        QVERIFY2(
            log.bytesHeld() <= distinctBytes + 64 * 30,
            qPrintable(QStringLiteral("%1 held for %2").arg(log.bytesHeld()).arg(distinctBytes)));
    }

    // An entry keeps the monotonic time only; its wall clock comes back from it.
    void wallClockIsTheTimeOfRecording()
    {
        // Each recording is bracketed by wall-clock readings taken just before and after it, with
        // 1 ms of slack on either side; the 20 ms waits make the three times differ.
        TrafficLog log;
        for (int i = 0; i < 3; ++i) {
            const qint64 before = QDateTime::currentMSecsSinceEpoch();
            log.recordSent(numbered(i));
            const qint64 after = QDateTime::currentMSecsSinceEpoch();
            const qint64 wall = log.at(i).wallClockMs;
            QVERIFY2(
                wall >= before - 1 && wall <= after + 1,
                qPrintable(QStringLiteral("%1 not in %2..%3").arg(wall).arg(before).arg(after)));
            QTest::qWait(20);
        }
    }

    // route(5, 3) must put its nine bytes on the line and log one Sent entry; the device end then
    // replies with four bursts, one at a time.
    void sessionRecordsWhatCrossedTheLine()
    {
        SessionRig rig;
        QVERIFY(rig.opened);
        TrafficLog &log = rig.session.traffic();
        rig.session.route(5, 3);
        QCOMPARE(rig.pty.read(9), hex("7B7B01020404FB7D7D"));
        // Each burst waits for the one before to close as a frame of its own.
        const QList<QByteArray> bursts{hex("7B7B01020404FB7D7D"), QByteArray("OK\r\n!"),
                                       hex("7B7B"), QByteArray(55, '\0')};
        // Starts at 1 for the Sent entry of the route; counts then run 2, 3, 4 and, after the 55
        // zero bytes, 6.
        int expected = 1;
        for (const QByteArray &burst : bursts) {
            rig.pty.write(burst);
            expected += burst.size() == 55 ? 2 : 1; // 49 start over, 6 left
            QTRY_COMPARE(log.size(), expected);
        }
        // The direction and meaning expected for each entry in sequence order: the echo of the
        // route is Received, while the text, the two-byte start and both parts of the long burst
        // are Dropped, each with its reason.
        const QList<std::pair<TrafficDirection, QString>> entries{
            {TrafficDirection::Sent, "route input 5 → output 3"},
            {TrafficDirection::Received, "routed: input 5 → output 3"},
            {TrafficDirection::Dropped, "rejected: not a frame"},
            {TrafficDirection::Dropped, "rejected: too short"},
            {TrafficDirection::Dropped, "rejected: too long, the frame buffer started over"},
            {TrafficDirection::Dropped, "rejected: not a frame"},
        };
        QCOMPARE(log.size(), entries.size());
        for (int i = 0; i < entries.size(); ++i) {
            QCOMPARE(log.at(i).direction, entries[i].first);
            QCOMPARE(log.at(i).meaning, entries[i].second);
        }
        QCOMPARE(log.at(0).bytes, hex("7B7B01020404FB7D7D"));
        QCOMPARE(log.at(2).bytes, QByteArray("OK\r\n!"));
        // The long burst is split where the buffer started over: 49 bytes dropped as too long and
        // the remaining 6 as not a frame.
        QCOMPARE(log.at(4).bytes, QByteArray(49, '\0'));
        QCOMPARE(log.at(5).bytes, QByteArray(6, '\0'));
    }

    // A text line ends with the direction, spaced hex and the bytes as text, and its first field,
    // up to the first double space, is trafficWallClock for that entry.
    void linesCarryEveryField()
    {
        TrafficLog log;
        log.recordSent(QByteArray("bc \r\n"));
        log.recordReceived(hex("7B7B1400EE7D7D"));
        const QString text = trafficTextLine(log.at(0));
        QVERIFY2(text.endsWith(QStringLiteral("  sent  62 63 20 0D 0A  text: bc")),
                 qPrintable(text));
        QCOMPARE(text.section(QStringLiteral("  "), 0, 0), trafficWallClock(log.at(0)));
        IoNames names;
        names.inputs[0] = QStringLiteral("Blu-ray, \"main\"");
        log.setNames(names);
        // Recorded after the names are set, so its meaning carries the name with a comma and
        // quotes; the CSV field is quoted as a whole and its inner quotes are doubled.
        log.recordSent(hex("7B7B01020001F47D7D"));
        QVERIFY(trafficCsvLine(log.at(2)).endsWith(
            QStringLiteral(",sent,7B 7B 01 02 00 01 F4 7D 7D,"
                           "\"route input 1 Blu-ray, \"\"main\"\" → output 1\"")));
    }

    // A meaning is worked out when it is read, yet with the names that were in
    // use when the entry was recorded, also once older entries have gone.
    void meaningsKeepTheNamesOfTheirTime()
    {
        // With capacity 3 the first three entries are gone, so only sequences 3 to 5 are checked:
        // one recorded with no name and two under Laptop, while the names in force at the end are
        // Laptop's.
        TrafficLog log(3);
        const QByteArray route = hex("7B7B01020001F47D7D"); // input 1 to output 1
        QStringList expected;
        for (const char *name : {"", "Blu-ray", "Blu-ray", "", "Laptop", "Laptop"}) {
            IoNames names;
            names.inputs[0] = QString::fromUtf8(name);
            log.setNames(names);
            log.recordSent(route);
            // An empty name leaves no gap in the text: "input 1" runs straight on to the arrow.
            expected << (*name ? QStringLiteral("route input 1 %1 → output 1").arg(name)
                               : QStringLiteral("route input 1 → output 1"));
        }
        QCOMPARE(log.firstSequence(), 3);
        for (qint64 s = log.firstSequence(); s < log.endSequence(); ++s)
            QCOMPARE(log.at(s).meaning, expected[s]);
    }

    // The entry recorded before follow() is written first and the one recorded after it next, each
    // as its text line ending in a newline.
    void fileTakesWhatWasLoggedThenEachEntry()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("traffic.log");
        TrafficLog log;
        log.recordSent(QByteArray("bc \r\n"));
        TrafficLogFile file;
        QString reason;
        QVERIFY(file.open(path, reason));
        file.follow(log);
        log.recordReceived(hex("7B7B1400EE7D7D"));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = written.readAll().split('\n');
        QCOMPARE(lines.size(), 3); // two lines and the empty end
        QCOMPARE(QString::fromUtf8(lines[0]), trafficTextLine(log.at(0)));
        QCOMPARE(QString::fromUtf8(lines[1]), trafficTextLine(log.at(1)));
    }

    // Two ways a write can fail: /dev/full, where every write fails, and a FIFO whose reader holds
    // it open but never reads, so the pipe fills up.
    void fileThatFailsIsReportedOnceAndTheLogCarriesOn_data()
    {
        QTest::addColumn<bool>("stalledPipe");
        QTest::newRow("disk full") << false;
        QTest::newRow("a reader that stopped reading") << true;
    }
    void fileThatFailsIsReportedOnceAndTheLogCarriesOn()
    {
        QFETCH(bool, stalledPipe);
        QTemporaryDir dir;
        QString path = QStringLiteral("/dev/full");
        // Stays -1 for /dev/full, so the close at the end runs only for the pipe.
        int reader = -1;
        if (stalledPipe) {
            path = dir.filePath("fifo");
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            // O_NONBLOCK lets the read end open without a writer present, and with it open the
            // file's write-only open has a reader to find.
            reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
            QVERIFY(reader >= 0); // holds the pipe open, never reads
        }
        TrafficLog log;
        TrafficLogFile file;
        QSignalSpy failed(&file, &TrafficLogFile::failed);
        QString reason;
        QVERIFY2(file.open(path, reason), qPrintable(reason));
        file.follow(log);
        // Never waits for the reader: past the bound the file is given up.
        const int entries = stalledPipe ? 40'000 : 5;
        for (int i = 0; i < entries; ++i)
            log.recordSent(numbered(i));
        // failed fires once however many writes go wrong after it, and the log itself still holds
        // every entry.
        QCOMPARE(failed.size(), 1);
        QVERIFY(!failed[0][0].toString().isEmpty());
        if (stalledPipe)
            QCOMPARE(failed[0][0].toString(), texts::LogFileFellBehind.arg(1024));
        QVERIFY(!file.isWriting());
        QCOMPARE(log.size(), entries);
        if (reader >= 0)
            ::close(reader);
    }

    // The file is renamed and then found again either by its own check of the path or by reopen(),
    // or it is deleted outright.
    void movedOrRemovedFileIsFollowedByItsPath_data()
    {
        QTest::addColumn<bool>("hangup");
        QTest::addColumn<bool>("removed");
        QTest::newRow("moved away, noticed within a second") << false << false;
        QTest::newRow("moved away, reopened on request") << true << false;
        QTest::newRow("removed") << false << true;
    }
    void movedOrRemovedFileIsFollowedByItsPath()
    {
        QFETCH(bool, hangup);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString path = dir.filePath("traffic.log");
        const QString rotated = dir.filePath("traffic.log.1");
        TrafficLog log;
        TrafficLogFile file;
        QSignalSpy failed(&file, &TrafficLogFile::failed);
        QString reason;
        QVERIFY(file.open(path, reason));
        file.follow(log);
        log.recordSent(numbered(1));
        // After a rename the open file stays attached to traffic.log.1, so only the path check or
        // reopen decides where the second entry goes.
        QVERIFY(removed ? QFile::remove(path) : QFile::rename(path, rotated));
        if (hangup)
            file.reopen();
        else
            QTest::qWait(1100); // the path is checked at most once a second
        log.recordSent(numbered(2));
        QCOMPARE(failed.size(), 0);
        QFile now(path);
        QVERIFY(now.open(QIODevice::ReadOnly));
        // The path now holds only the second line and, where it was renamed, the rotated file only
        // the first, with no failure reported in between.
        QCOMPARE(QString::fromUtf8(now.readAll()), trafficTextLine(log.at(1)) + u'\n');
        if (!removed) {
            QFile old(rotated);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(old.readAll()), trafficTextLine(log.at(0)) + u'\n');
        }
    }

    // The reasons open() must give: system error texts for a missing folder and for a directory,
    // and the program's own text for a FIFO with no reader.
    void fileRefusesWhatCannotBeALog_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << "missing"
                                        << "No such file or directory";
        QTest::newRow("a pipe nobody reads") << "fifo" << texts::LogPipeHasNoReader;
        QTest::newRow("a folder") << "folder"
                                  << "Is a directory";
    }
    void fileRefusesWhatCannotBeALog()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // The missing-folder row keeps this path, placed under a directory expected not to exist.
        QString path = QStringLiteral("/nonexistent-directory/traffic.log");
        if (kind == u"fifo") {
            // The FIFO is created but nothing opens its read end.
            path = dir.filePath("fifo");
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == u"folder") {
            path = dir.path();
        }
        TrafficLogFile file;
        QString why;
        QVERIFY(!file.open(path, why)); // at once, not blocked in open()
        QCOMPARE(why, reason);
        QVERIFY(!file.isWriting());
    }
};

QTEST_GUILESS_MAIN(TrafficLogTest)
#include "test_traffic_log.moc"
