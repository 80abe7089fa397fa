// libmosquitto opened at run time: the real library gives working functions,
// and a file that is missing or is not libmosquitto gives a message that names
// the package, the file and the reason.

#include "control/mosquitto_library.h"

#include <QTest>

using namespace ridadu;

class MosquittoLibraryTest : public QObject {
    Q_OBJECT
private slots:
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("fileName");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not installed")
            << QByteArray("libridadu-absent.so.1") << "No such file or directory";
        // Opens, but is some other library: the first function it lacks is named.
        QTest::newRow("not libmosquitto") << QByteArray("libm.so.6") << "mosquitto_lib_init";
    }

    void refusedFiles()
    {
        QFETCH(QByteArray, fileName);
        QFETCH(QString, reason);
        QString problem;
        QCOMPARE(MosquittoLibrary::load(&problem, fileName.constData()), nullptr);
        QVERIFY2(problem.startsWith(
                     QStringLiteral("MQTT needs libmosquitto (Debian package libmosquitto1): ")),
                 qPrintable(problem));
        QVERIFY2(problem.contains(QString::fromUtf8(fileName)), qPrintable(problem));
        QVERIFY2(problem.contains(reason), qPrintable(problem));
    }

    void installedLibraryWorks()
    {
        QString problem;
        const MosquittoLibrary *library = MosquittoLibrary::load(&problem);
        QVERIFY2(library, qPrintable(problem));
        QVERIFY(problem.isEmpty());
        // Opened once: the library is initialised once, whoever starts a client.
        QCOMPARE(MosquittoLibrary::load(&problem), library);
        mosquitto *client = library->mosquitto_new("ridadu-test", true, nullptr);
        QVERIFY(client);
        QCOMPARE(library->mosquitto_socket(client), -1);
        QCOMPARE(QString::fromUtf8(library->mosquitto_strerror(MOSQ_ERR_NO_CONN)),
                 QStringLiteral("The client is not currently connected."));
        library->mosquitto_destroy(client);
    }
};

QTEST_GUILESS_MAIN(MosquittoLibraryTest)
#include "test_mosquitto_library.moc"
