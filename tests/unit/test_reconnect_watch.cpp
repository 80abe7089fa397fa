// Watching for a pulled device to come back: by its by-id link, which may point
// at a new path, or by its own path when it has no by-id name. Files in a
// temporary folder stand in for the device nodes.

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

private slots:
    void byIdLinkFindsTheNewPath()
    {
        ReconnectWatch watch;
        QSignalSpy back(&watch, &ReconnectWatch::deviceBack);
        create(path("ttyUSB0"));
        watch.watch(path("ttyUSB0"), path("usb-FTDI_A1")); // the link is gone with the device
        watch.look();
        QCOMPARE(back.count(), 0); // the old path alone is not the same device
        create(path("ttyUSB1"));
        QVERIFY(QFile::link(path("ttyUSB1"), path("usb-FTDI_A1")));
        watch.look();
        QCOMPARE(back.count(), 1);
        QCOMPARE(back[0][0].toString(), QFileInfo(path("ttyUSB1")).canonicalFilePath());
    }

    void pathWithoutByIdName()
    {
        ReconnectWatch watch;
        QSignalSpy back(&watch, &ReconnectWatch::deviceBack);
        watch.watch(path("ttyACM0"), QString());
        watch.look();
        QCOMPARE(back.count(), 0);
        create(path("ttyACM0"));
        watch.look();
        QCOMPARE(back.count(), 1);
        watch.stop();
        watch.look();
        QCOMPARE(back.count(), 1); // stopped: no more news
    }
};

QTEST_GUILESS_MAIN(ReconnectWatchTest)
#include "test_reconnect_watch.moc"
