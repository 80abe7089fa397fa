#include "support/sim_process.h"

#include <QDeadlineTimer>
#include <QTest>

namespace ridadu::test {

namespace {
constexpr int GraceMs = 5000;
} // namespace

SimProcess::~SimProcess()
{
    if (isRunning() && !stop())
        qWarning().noquote() << "ridadu-sim did not end cleanly; its log:\n" << log_;
}

bool SimProcess::start(const QStringList &arguments, int timeoutMs)
{
    const qsizetype link = arguments.indexOf(QStringLiteral("--link"));
    linkPath_ = link >= 0 && link + 1 < arguments.size() ? arguments[link + 1] : QString();
    devicePath_.clear();
    log_.clear();

    process_.start(QStringLiteral(RIDADU_SIM_PATH), arguments);
    QDeadlineTimer deadline(timeoutMs);
    process_.setReadChannel(QProcess::StandardOutput);
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(int(deadline.remainingTime())) || deadline.hasExpired()) {
            if (!process_.canReadLine())
                break;
        }
    }
    if (!process_.canReadLine()) {
        log();
        log_ += QStringLiteral("[SimProcess: no device path from %1 within %2 ms: %3]\n")
                    .arg(QStringLiteral(RIDADU_SIM_PATH))
                    .arg(timeoutMs)
                    .arg(process_.errorString());
        stop();
        return false;
    }
    devicePath_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    process_.setReadChannel(QProcess::StandardError);
    return !devicePath_.isEmpty();
}

QString SimProcess::log()
{
    log_ += QString::fromLocal8Bit(process_.readAllStandardError());
    return log_;
}

bool SimProcess::waitForLog(const QString &text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!log().contains(text)) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

bool SimProcess::waitForExit(int timeoutMs)
{
    const bool ended = !isRunning() || process_.waitForFinished(timeoutMs);
    log();
    return ended;
}

int SimProcess::exitCode() const
{
    if (isRunning() || process_.exitStatus() != QProcess::NormalExit)
        return -1;
    return process_.exitCode();
}

bool SimProcess::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return !devicePath_.isEmpty() && exitCode() == 0;
    process_.terminate();
    if (!process_.waitForFinished(GraceMs)) {
        process_.kill();
        process_.waitForFinished(GraceMs);
    }
    log();
    return exitCode() == 0;
}

} // namespace ridadu::test
