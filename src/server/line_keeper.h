#pragma once
// Keeps a headless session's line open: opens the port, checks the
// connection, and when the port cannot be opened or a serial server on the
// network goes away, tries again after 1 s, doubling to 30 s. A switcher that
// has not answered since the port opened (switched off, or still starting) is
// checked again on the same schedule, so the routing is known once it is on.
// A local device that vanishes is reopened by the session's own watch. Every
// change of the connection is told as one line.

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace ridadu {

class SwitcherSession;

class LineKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr int FirstRetryMs = 1000;
    static constexpr int LongestRetryMs = 30000;

    // port: COMn, a device path or tcp://HOST:PORT.
    LineKeeper(SwitcherSession &session, QString port, std::function<void(const QString &)> tell,
               QObject *parent = nullptr);

    void start();
    // What the port is on this machine: "COM1 (/dev/ttyUSB0)".
    QString portText() const;

private:
    void tryOpen();
    void retryLater(const QString &why);
    void checkAgainLater();

    SwitcherSession &session_;
    QString port_;
    int comNumber_ = 0; // COMn; 0 for a path or a network address
    std::function<void(const QString &)> tell_;
    QTimer retry_;
    int nextRetryMs_ = FirstRetryMs;
    bool heardSinceOpen_ = false;
};

} // namespace ridadu
