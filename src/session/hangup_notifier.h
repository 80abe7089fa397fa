#pragma once
// SIGHUP as a Qt signal, delivered by the event loop: the way daemons are told
// to open their log files again after a rotation.

#include <QObject>

class QSocketNotifier;

namespace ridadu {

class HangupNotifier : public QObject {
    Q_OBJECT
public:
    // One per program; false when the signal could not be taken over.
    explicit HangupNotifier(QObject *parent = nullptr);
    ~HangupNotifier() override;
    bool isListening() const { return notifier_ != nullptr; }

signals:
    void hangup();

private:
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace ridadu
