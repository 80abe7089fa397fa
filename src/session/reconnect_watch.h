#pragma once
// After a pulled cable: watches for the same device to come back, by its
// /dev/serial/by-id name where it has one (the path may change) or else by the
// path it had, and says where it is once it is there again.

#include <QObject>
#include <QString>
#include <QTimer>

namespace ridadu {

class ReconnectWatch : public QObject {
    Q_OBJECT
public:
    // Often enough to reopen well within a second of the device appearing.
    static constexpr int PollMs = 250;

    explicit ReconnectWatch(QObject *parent = nullptr);

    void watch(const QString &devicePath, const QString &byIdPath);
    void stop();
    bool isWatching() const { return poll_.isActive(); }

    // One look for the device; the timer's, public so tests can call it.
    void look();

signals:
    void deviceBack(const QString &devicePath);

private:
    QTimer poll_;
    QString devicePath_;
    QString byIdPath_;
};

} // namespace ridadu
