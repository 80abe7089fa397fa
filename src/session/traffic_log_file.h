#pragma once
// The traffic log written to a file as it happens (ridadu8r8 --log FILE): one
// line an entry, appended, each line handed to the system as it is written.
// A log must never stop or kill the program: writes never wait (a pipe whose
// reader stalls fills a bounded buffer instead), and a file that stops taking
// lines (disk full, reader gone, buffer full) is reported once and no longer
// written; the log in memory and the connection carry on. When the path comes
// to name another file (logrotate moved it away), lines go to the path again.

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>

class QSocketNotifier;

namespace ridadu {

class TrafficLog;
struct TrafficEntry;

class TrafficLogFile : public QObject {
    Q_OBJECT
public:
    // What may wait for a slow reader before the file is given up.
    static constexpr qsizetype MaxPendingBytes = 1024 * 1024;

    explicit TrafficLogFile(QObject *parent = nullptr);
    ~TrafficLogFile() override;

    // Opens path for appending, creating it if need be: a regular file, a
    // pipe that has a reader, or a character device (a terminal). False with
    // the reason otherwise.
    bool open(const QString &path, QString &reason);
    // Writes what the log holds already, then every entry it records.
    void follow(const TrafficLog &log);
    // Opens the path anew (SIGHUP after a rotation).
    void reopen();
    bool isWriting() const { return fd_ >= 0; }
    QString path() const { return path_; }

signals:
    // Sent once; the file is closed and no longer written.
    void failed(const QString &reason);

private:
    void write(const TrafficEntry &entry);
    void flush();
    void reopenIfMoved();
    void stop(const QString &reason);
    void closeFile();

    QString path_;
    int fd_ = -1;
    bool regularFile_ = false;
    QByteArray pending_;
    QSocketNotifier *writable_ = nullptr;
    QElapsedTimer sinceMoveCheck_;
};

} // namespace ridadu
