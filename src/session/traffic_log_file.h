#pragma once
// The traffic log written to a file as it happens (ridadu8r8 --log FILE): one
// line an entry, appended, each line handed to the system as it is written.
// A file that stops taking lines (disk full, removed) is reported once and no
// longer written; the log in memory and the connection carry on.

#include <QFile>
#include <QObject>

namespace ridadu {

class TrafficLog;
struct TrafficEntry;

class TrafficLogFile : public QObject {
    Q_OBJECT
public:
    explicit TrafficLogFile(QObject *parent = nullptr);

    // Opens path for appending, creating it if need be; false with the
    // system's reason when it cannot be written.
    bool open(const QString &path, QString &reason);
    // Writes what the log holds already, then every entry it records.
    void follow(const TrafficLog &log);
    bool isWriting() const { return file_.isOpen(); }
    QString path() const { return file_.fileName(); }

signals:
    // Sent once; the file is closed and no longer written.
    void failed(const QString &reason);

private:
    void write(const TrafficEntry &entry);
    void stop(const QString &reason);

    QFile file_;
};

} // namespace ridadu
