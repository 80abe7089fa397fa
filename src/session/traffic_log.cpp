#include "session/traffic_log.h"

#include <QDateTime>

namespace ridadu {

TrafficLog::TrafficLog(int capacity, QObject *parent)
    : QObject(parent), capacity_(std::max(1, capacity))
{
    clock_.start();
}

void TrafficLog::recordSent(QByteArrayView bytes)
{
    record(TrafficDirection::Sent, bytes, sentMeaning(bytes, &names_));
}

void TrafficLog::recordReceived(QByteArrayView bytes)
{
    record(TrafficDirection::Received, bytes, receivedMeaning(bytes, &names_));
}

void TrafficLog::recordDropped(QByteArrayView bytes, DropReason reason)
{
    record(TrafficDirection::Dropped, bytes, droppedMeaning(bytes, reason));
}

void TrafficLog::recordNote(const QString &note)
{
    record(TrafficDirection::Note, {}, note);
}

void TrafficLog::record(TrafficDirection direction, QByteArrayView bytes, QString meaning)
{
    if (int(entries_.size()) >= capacity_)
        entries_.pop_front();
    TrafficEntry &entry = entries_.emplace_back();
    entry.sequence = endSequence_++;
    entry.monotonicNs = clock_.nsecsElapsed();
    entry.wallClockMs = QDateTime::currentMSecsSinceEpoch();
    entry.direction = direction;
    entry.bytes = bytes.toByteArray();
    entry.meaning = std::move(meaning);
    emit recorded(entry);
}

} // namespace ridadu
