#include "session/reconnect_watch.h"

#include <QFileInfo>

namespace ridadu {

ReconnectWatch::ReconnectWatch(QObject *parent) : QObject(parent)
{
    poll_.setInterval(PollMs);
    connect(&poll_, &QTimer::timeout, this, &ReconnectWatch::look);
    connect(&adapters_, &DeviceMonitor::devicesMayHaveChanged, this, &ReconnectWatch::look);
}

void ReconnectWatch::watch(const DeviceIdentity &device)
{
    stop();
    device_ = device;
    if (!device.byIdPath.isEmpty())
        adapters_.start();
    else if (device.canTellItIsBack())
        poll_.start();
}

void ReconnectWatch::stop()
{
    poll_.stop();
    adapters_.stop();
}

void ReconnectWatch::look()
{
    if (!isWatching())
        return;
    QString back;
    if (!device_.byIdPath.isEmpty()) {
        back = QFileInfo(device_.byIdPath).canonicalFilePath(); // empty while the link is missing
    } else {
        // The old link, still there, may point at a number someone else has now.
        const auto now = stampLink(device_.path);
        if (now && now != device_.link && QFileInfo::exists(device_.path))
            back = device_.path;
    }
    if (back.isEmpty())
        return;
    emit deviceBack(back);
}

} // namespace ridadu
