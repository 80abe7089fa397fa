#pragma once
// Runs the built ridadu-sim for a test:
//   SimProcess sim;
//   QVERIFY(sim.start({"--no-pace"}));          // or {"--link", path, ...}
//   open sim.devicePath() (or sim.linkPath()) as the serial port ...
//   QVERIFY(sim.log().contains("<- 7B 7B 12 01 00 03 7D 7D"));
//   QVERIFY(sim.stop());                         // false if it crashed or a sanitizer fired
// The destructor stops it too (SIGTERM, then SIGKILL).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

namespace ridadu::test {

class SimProcess {
public:
    SimProcess() = default;
    ~SimProcess();
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    // Starts the simulator with the extra arguments and waits until it has printed
    // its device path. False (with the reason in log()) if it did not in time.
    bool start(const QStringList &arguments = {}, int timeoutMs = 10000);

    // The pseudo-terminal it serves, e.g. /dev/pts/5.
    QString devicePath() const { return devicePath_; }
    // The --link PATH given to start(), or empty.
    QString linkPath() const { return linkPath_; }

    // Everything it has logged so far. The log goes to a file, so the simulator
    // never stalls on a full pipe, whether or not the test runs an event loop.
    QString log() const;
    // Waits, processing events, until the log contains text.
    bool waitForLog(const QString &text, int timeoutMs = 5000);

    // Types a line on its standard input, as a user at its terminal would
    // (with --front-panel).
    bool type(const QByteArray &line);

    // For runs that end by themselves (--close-after): waits for the exit.
    bool waitForExit(int timeoutMs = 5000);
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }
    qint64 processId() const { return process_.processId(); }
    // Exit status once it has ended; -1 if it crashed or was killed.
    int exitCode() const;

    // Ends it (SIGTERM, then SIGKILL after a grace period). True if it was
    // running and ended cleanly with status 0, or had already exited with 0.
    bool stop();

private:
    QProcess process_;
    QString devicePath_;
    QString linkPath_;
    QTemporaryFile logFile_;
    QString notes_; // SimProcess's own remarks, appended to log()
};

} // namespace ridadu::test
