#pragma once
// After a pulled cable: watches for the same device to come back, by its
// /dev/serial/by-id name where it has one (the path may change), or by a new
// symbolic link where it was opened through one, and says where it is once it
// is there again. A bare path is not watched: whatever takes it next is
// another device. An adapter's return is heard from udev where it runs; a link
// a program makes anew is no device udev announces, so it is looked for on a
// timer.

#include "core/device_monitor.h"
#include "session/device_identity.h"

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

    // Starts watching, unless nothing could tell that the device is back.
    void watch(const DeviceIdentity &device);
    void stop();
    bool isWatching() const { return poll_.isActive() || adapters_.isActive(); }

    // One look for the device; the timer's, public so tests can call it.
    void look();

signals:
    void deviceBack(const QString &devicePath);

private:
    QTimer poll_;
    DeviceMonitor adapters_{PollMs};
    DeviceIdentity device_;
};

} // namespace ridadu
