#include "session/traffic_log_file.h"

#include "core/texts_tools.h"
#include "session/traffic_log.h"
#include "session/traffic_text.h"

#include <QFileInfo>

namespace ridadu {

TrafficLogFile::TrafficLogFile(QObject *parent) : QObject(parent) {}

bool TrafficLogFile::open(const QString &path, QString &reason)
{
    file_.setFileName(path);
    // Unbuffered: every line reaches the system as it is written, so a crash
    // or a kill loses nothing already logged.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        reason = file_.errorString();
        return false;
    }
    return true;
}

void TrafficLogFile::follow(const TrafficLog &log)
{
    for (qint64 s = log.firstSequence(); s < log.endSequence() && isWriting(); ++s)
        write(log.at(s));
    connect(&log, &TrafficLog::recorded, this, &TrafficLogFile::write);
}

void TrafficLogFile::write(const TrafficEntry &entry)
{
    if (!isWriting())
        return;
    // A removed file takes writes without complaint; they would all be lost.
    if (!QFileInfo::exists(file_.fileName())) {
        stop(texts::LogFileRemoved);
        return;
    }
    const QByteArray line = (trafficTextLine(entry) + u'\n').toUtf8();
    if (file_.write(line) != line.size())
        stop(file_.errorString());
}

void TrafficLogFile::stop(const QString &reason)
{
    file_.close();
    emit failed(reason);
}

} // namespace ridadu
