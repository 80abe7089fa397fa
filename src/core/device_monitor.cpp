#include "core/device_monitor.h"

#include <QSocketNotifier>

#include <libudev.h>
#include <unistd.h>

namespace ridadu {

namespace {
// udevd's control socket: without it no event reaches a monitor of udev's own.
bool udevRuns()
{
    return ::access("/run/udev/control", F_OK) == 0;
}
} // namespace

DeviceMonitor::DeviceMonitor(int fallbackMs, QObject *parent) : QObject(parent)
{
    fallback_.setInterval(fallbackMs);
    connect(&fallback_, &QTimer::timeout, this, &DeviceMonitor::devicesMayHaveChanged);
}

DeviceMonitor::~DeviceMonitor()
{
    closeUdev();
}

void DeviceMonitor::start()
{
    if (active_)
        return;
    active_ = true;
    if (!listenToUdev()) {
        fallback_.start();
        return;
    }
    // Whatever happened before the monitor listened was not heard: one look now.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (active_)
                emit devicesMayHaveChanged();
        },
        Qt::QueuedConnection);
}

void DeviceMonitor::stop()
{
    active_ = false;
    fallback_.stop();
    closeUdev();
}

bool DeviceMonitor::listenToUdev()
{
    if (!udevRuns())
        return false;
    udev_ = udev_new();
    if (udev_)
        monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_ ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "tty", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
        closeUdev();
        return false;
    }
    events_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read, this);
    connect(events_, &QSocketNotifier::activated, this, &DeviceMonitor::takeEvents);
    return true;
}

void DeviceMonitor::closeUdev()
{
    delete events_;
    events_ = nullptr;
    if (monitor_)
        udev_monitor_unref(monitor_);
    monitor_ = nullptr;
    if (udev_)
        udev_unref(udev_);
    udev_ = nullptr;
}

void DeviceMonitor::takeEvents()
{
    // The socket does not block: take every event waiting, then tell once.
    bool any = false;
    while (udev_device *device = udev_monitor_receive_device(monitor_)) {
        udev_device_unref(device);
        any = true;
    }
    if (any)
        emit devicesMayHaveChanged();
}

} // namespace ridadu
