/*
 * Starts the built simulator, takes the first line of its standard output as its pseudo-terminal
 * path, and sends its standard error to a temporary file that log() rereads in full on each call.
 * notes_ holds SimProcess's own failure remarks, which are appended after the file's text. stop,
 * which the destructor also uses, sends SIGTERM, escalates to SIGKILL after the grace period, and
 * counts success as a normal exit with status 0.
 */
#include "support/sim_process.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace ridadu::test {

namespace {
constexpr int GraceMs = 5000;
} // namespace

SimProcess::~SimProcess()
{
    if (isRunning() && !stop())
        qWarning().noquote() << "ridadu-sim did not end cleanly; its log:\n" << log();
}

bool SimProcess::start(const QStringList &arguments, int timeoutMs)
{
    const qsizetype link = arguments.indexOf(QStringLiteral("--link"));
    // A --link given last, with no path after it, leaves linkPath_ empty.
    linkPath_ = link >= 0 && link + 1 < arguments.size() ? arguments[link + 1] : QString();
    devicePath_.clear();
    notes_.clear();
    // The temporary file is created on the first start and kept open for later ones.
    if (!logFile_.isOpen() && !logFile_.open()) {
        notes_ = QStringLiteral("[SimProcess: cannot create a log file]\n");
        return false;
    }
    process_.setStandardErrorFile(logFile_.fileName());
    // A crashed test must not leave simulators behind.
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_.setReadChannel(QProcess::StandardOutput);
    process_.start(QStringLiteral(RIDADU_SIM_PATH), arguments);

    const QDeadlineTimer deadline(timeoutMs);
    // The loop is needed because output can arrive in pieces. It ends on a full line, on an
    // expired deadline, or when waitForReadyRead fails, as it does once the process has ended.
    while (!process_.canReadLine() && !deadline.hasExpired() &&
           process_.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    if (!process_.canReadLine()) {
        // Read before stop() so the note carries the error from the start attempt.
        const QString reason = process_.errorString();
        stop();
        notes_ += QStringLiteral("[SimProcess: no device path from %1 within %2 ms: %3]\n")
                      .arg(QStringLiteral(RIDADU_SIM_PATH))
                      .arg(timeoutMs)
                      .arg(reason);
        return false;
    }
    devicePath_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    return !devicePath_.isEmpty();
}

QString SimProcess::log() const
{
    QFile file(logFile_.fileName());
    QString text;
    if (file.open(QIODevice::ReadOnly))
        text = QString::fromLocal8Bit(file.readAll());
    return text + notes_;
}

bool SimProcess::waitForLog(const QString &text, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!log().contains(text)) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

bool SimProcess::type(const QByteArray &line)
{
    // The line counts as typed only if all of it plus the newline was queued and then written
    // within 2 s.
    return process_.write(line + '\n') == line.size() + 1 && process_.waitForBytesWritten(2000);
}

bool SimProcess::waitForExit(int timeoutMs)
{
    return !isRunning() || process_.waitForFinished(timeoutMs);
}

int SimProcess::exitCode() const
{
    if (isRunning() || process_.exitStatus() != QProcess::NormalExit)
        return -1;
    return process_.exitCode();
}

bool SimProcess::stop()
{
    if (!isRunning())
        return !devicePath_.isEmpty() && exitCode() == 0;
    process_.terminate();
    if (!process_.waitForFinished(GraceMs)) {
        process_.kill();
        process_.waitForFinished(GraceMs);
    }
    return exitCode() == 0;
}

} // namespace ridadu::test
