/*
 * Starts the built server as a child QProcess with stdout and stderr merged, and keeps everything
 * it prints in log_, which grows each time log() drains the pipe. terminate and kill both wait for
 * the end and then read the last output, so the log is complete afterwards. The destructor
 * terminates a server that is still running and prints its log unless it exited with 0.
 */
#include "support/server_process.h"

#include <QTcpServer>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace ridadu::test {

namespace {
constexpr int GraceMs = 5000;
} // namespace

ServerProcess::~ServerProcess()
{
    if (process_.state() != QProcess::NotRunning && terminate() != 0)
        qWarning().noquote() << "ridadu-server did not end cleanly; its log:\n" << log();
}

bool ServerProcess::start(const QStringList &arguments, const QProcessEnvironment &environment)
{
    process_.setProcessEnvironment(environment);
    // A crashed test must not leave servers behind.
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QStringLiteral(RIDADU_SERVER_PATH), arguments);
    return process_.waitForStarted(GraceMs);
}

QString ServerProcess::log()
{
    log_ += QString::fromUtf8(process_.readAll());
    return log_;
}

bool ServerProcess::waitForLog(const QString &text, int timeoutMs)
{
    return QTest::qWaitFor([&] { return log().contains(text); }, timeoutMs);
}

int ServerProcess::terminate()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(GraceMs)) {
            process_.kill();
            process_.waitForFinished(GraceMs);
            // A server that needed SIGKILL counts as not ending cleanly, whatever its status.
            return -1;
        }
    }
    log();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

void ServerProcess::kill()
{
    process_.kill();
    process_.waitForFinished(GraceMs);
    log();
}

quint16 ServerProcess::freePort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port; the probe stops listening when it goes out of
    // scope.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace ridadu::test
