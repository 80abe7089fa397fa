#include "session/reconnect_watch.h"

#include <QFileInfo>

namespace ridadu {

ReconnectWatch::ReconnectWatch(QObject *parent) : QObject(parent)
{
    poll_.setInterval(PollMs);
    connect(&poll_, &QTimer::timeout, this, &ReconnectWatch::look);
}

void ReconnectWatch::watch(const QString &devicePath, const QString &byIdPath)
{
    devicePath_ = devicePath;
    byIdPath_ = byIdPath;
    poll_.start();
}

void ReconnectWatch::stop()
{
    poll_.stop();
}

void ReconnectWatch::look()
{
    if (!isWatching())
        return;
    QString back;
    if (!byIdPath_.isEmpty())
        back = QFileInfo(byIdPath_).canonicalFilePath(); // empty while the link is missing
    else if (QFileInfo::exists(devicePath_))
        back = devicePath_;
    if (back.isEmpty())
        return;
    emit deviceBack(back);
}

} // namespace ridadu
