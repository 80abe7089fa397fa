#pragma once
// A listening Unix-domain socket on the event loop, made of the system's own
// calls and a QSocketNotifier, so the window's control socket loads no network
// library. Running out of descriptors pauses accepting until resume(): the
// socket stays, and callers queue in its backlog meanwhile.

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace ridadu {

class UnixListener : public QObject {
    Q_OBJECT
public:
    explicit UnixListener(QObject *parent = nullptr);
    ~UnixListener() override; // closes the socket; its file is the owner's to remove

    // Binds path, which must not exist, readable and writable by this user
    // only, and listens; false with the system's reason.
    bool listen(const QString &path, QString *error);
    bool isListening() const { return fd_ >= 0; }
    QString path() const { return path_; }

    // A waiting connection's descriptor (non-blocking, closed on exec), or -1
    // when none waits or accepting has paused.
    int nextPendingConnection();
    bool isPaused() const { return !pauseReason_.isEmpty(); }
    QString pauseReason() const { return pauseReason_; }
    void resume();

    // Whether anything answers at path.
    static bool someoneListensAt(const QString &path);

signals:
    void newConnection();

private:
    void pause(const QString &reason);

    int fd_ = -1;
    QString path_;
    QString pauseReason_;
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace ridadu
