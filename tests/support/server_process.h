#pragma once
// Runs the built ridadu-server for a test:
//   ServerProcess server;
//   QVERIFY(server.start({"--port", sim.linkPath(), "--videohub", "9990"}, env));
//   QVERIFY(server.waitForLog("open"));
//   QCOMPARE(server.terminate(), 0);              // SIGTERM; its exit code
// Its standard error (one line per connection change) is in log().

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace ridadu::test {

class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess();
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    bool start(const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    QString log();
    // Waits, processing events, until the log contains text.
    bool waitForLog(const QString &text, int timeoutMs = 5000);
    // How often text stands in the log.
    int countInLog(const QString &text) { return int(log().count(text)); }
    // SIGTERM, then the exit code (-1 for a crash or no end within the grace).
    int terminate();
    // SIGKILL: ends it with no chance to say anything.
    void kill();
    qint64 processId() const { return process_.processId(); }

    // A TCP port free at the moment of asking, for --videohub.
    static quint16 freePort();

private:
    QProcess process_;
    QString log_;
};

} // namespace ridadu::test
