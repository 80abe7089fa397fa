// Watching for a pulled device to come back: by its by-id link, which may point
// at a new path, or by a symbolic link made anew; never by a bare path, which
// the next device takes. Files in a temporary folder stand in for the device nodes.

#include "session/reconnect_watch.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ridadu;

class ReconnectWatchTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    static void create(const QString &file)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Replaces link with a new one to target, as a relaunched simulator does.
    static void makeLink(const QString &target, const QString &link)
    {
        QFile::remove(link);
        QVERIFY(QFile::link(target, link));
    }

private slots:
    void cleanup()
    {
        for (const char *name : {"ttyUSB0", "ttyUSB1", "usb-FTDI_A1", "pts3", "pts4", "com"})
            QFile::remove(path(name));
    }

    void byIdLinkFindsTheNewPath()
    {
        ReconnectWatch watch;
        QSignalSpy back(&watch, &ReconnectWatch::deviceBack);
        create(path("ttyUSB0"));
        watch.watch(identifyDevice(path("ttyUSB0"), path("usb-FTDI_A1"))); // gone with the device
        QVERIFY(watch.isWatching());
        watch.look();
        QCOMPARE(back.count(), 0); // the old path alone is not the same device
        create(path("ttyUSB1"));
        QVERIFY(QFile::link(path("ttyUSB1"), path("usb-FTDI_A1")));
        watch.look();
        QCOMPARE(back.count(), 1);
        QCOMPARE(back[0][0].toString(), QFileInfo(path("ttyUSB1")).canonicalFilePath());
        watch.stop();
        watch.look();
        QCOMPARE(back.count(), 1); // stopped: no more news
    }

    // A ttyUSB0 without a by-id name, or a /dev/pts/N, may come back as anything.
    void bareAPathIsNotWatched()
    {
        ReconnectWatch watch;
        QSignalSpy back(&watch, &ReconnectWatch::deviceBack);
        create(path("ttyUSB0"));
        watch.watch(identifyDevice(path("ttyUSB0"), QString()));
        QVERIFY(!watch.isWatching());
        watch.look();
        QCOMPARE(back.count(), 0);
    }

    void symbolicLinkMadeAnew_data()
    {
        QTest::addColumn<QString>("newTarget"); // empty: the old link stays as it was
        QTest::addColumn<bool>("reopened");
        QTest::newRow("old link, its number taken by another") << QString() << false;
        QTest::newRow("made anew to the same number") << QStringLiteral("pts3") << true;
        QTest::newRow("pointing somewhere new") << QStringLiteral("pts4") << true;
    }
    void symbolicLinkMadeAnew()
    {
        QFETCH(QString, newTarget);
        QFETCH(bool, reopened);
        create(path("pts3"));
        create(path("pts4"));
        makeLink(path("pts3"), path("com"));
        ReconnectWatch watch;
        QSignalSpy back(&watch, &ReconnectWatch::deviceBack);
        watch.watch(identifyDevice(path("com"), QString()));
        QVERIFY(watch.isWatching());
        watch.look();
        QCOMPARE(back.count(), 0);
        // Apart by more than the file system's clock step, as any relaunch is.
        QTest::qWait(20);
        if (!newTarget.isEmpty())
            makeLink(dir.filePath(newTarget), path("com"));
        watch.look();
        QCOMPARE(back.count(), reopened ? 1 : 0);
        if (reopened)
            QCOMPARE(back[0][0].toString(), path("com"));
    }

    void linkMissingUntilItIsMade()
    {
        create(path("pts3"));
        makeLink(path("pts3"), path("com"));
        ReconnectWatch watch;
        QSignalSpy back(&watch, &ReconnectWatch::deviceBack);
        watch.watch(identifyDevice(path("com"), QString()));
        QFile::remove(path("com")); // the simulator took its link away
        watch.look();
        QCOMPARE(back.count(), 0);
        makeLink(path("pts4"), path("com")); // a link to nothing yet
        watch.look();
        QCOMPARE(back.count(), 0);
        create(path("pts4"));
        watch.look();
        QCOMPARE(back.count(), 1);
    }
};

QTEST_GUILESS_MAIN(ReconnectWatchTest)
#include "test_reconnect_watch.moc"
