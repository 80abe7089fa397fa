#pragma once
// Says when serial devices may have come or gone, so whoever shows or waits for
// them looks again only then instead of listing or checking on a timer. Where
// udev runs, its monitor (a netlink socket under a QSocketNotifier) tells the
// moment an adapter is plugged in or pulled, and costs nothing in between.
// Where none runs (a container, a chroot) nothing would ever tell, so a plain
// timer says "look again" every fallbackMs instead.

#include <QObject>
#include <QTimer>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace ridadu {

class DeviceMonitor : public QObject {
    Q_OBJECT
public:
    explicit DeviceMonitor(int fallbackMs, QObject *parent = nullptr);
    ~DeviceMonitor() override;

    void start();
    void stop();
    bool isActive() const { return active_; }
    // Whether udev tells, as opposed to the timer.
    bool hearsUdev() const { return monitor_ != nullptr; }

signals:
    void devicesMayHaveChanged();

private:
    bool listenToUdev();
    void closeUdev();
    void takeEvents();

    QTimer fallback_;
    bool active_ = false;
    udev *udev_ = nullptr;
    udev_monitor *monitor_ = nullptr;
    QSocketNotifier *events_ = nullptr;
};

} // namespace ridadu
