#pragma once
// The local control socket of a running window: ridadu-ctl hands its command
// here instead of fighting the window for the device. One socket per user, in
// a folder only that user can enter; a peer of another user is refused. One
// command runs at a time, in the order they came; a bad line gets an error
// reply and the window carries on.

#include "control/control_command.h"

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QTimer>

class QLocalSocket;

namespace ridadu {

class CommandRunner;
class UnixListener;
class SwitcherSession;

// RIDADU_CONTROL_SOCKET when set, else $XDG_RUNTIME_DIR/ridadu8r8/control (or a
// folder under /tmp named for the user).
QString controlSocketPath();

class ControlServer : public QObject {
    Q_OBJECT
public:
    // Clients served at once; more are refused at once.
    static constexpr int MaxClients = 16;
    // What may wait for a monitor client that does not read before it is dropped.
    static constexpr qint64 MaxQueuedBytes = 1024 * 1024;
    static constexpr int ListenAgainMs = 1000;

    explicit ControlServer(SwitcherSession &session, QObject *parent = nullptr);
    ~ControlServer() override;

    // Listens at path; false (with the reason) when it cannot.
    bool listen(const QString &path, QString *error);
    bool isListening() const;

private:
    struct Pending {
        QPointer<QLocalSocket> client;
        ControlCommand command;
    };
    void accept();
    void readLines(QLocalSocket *client);
    void handleLine(QLocalSocket *client, const QByteArray &line);
    // Monitor: every entry of the session's traffic log, as it is recorded.
    void stream(QLocalSocket *client);
    void runNext();
    void reply(QLocalSocket *client, const ControlResult &result);
    bool holdsPort(const QString &devicePath) const;
    void keepListening();

    SwitcherSession &session_;
    UnixListener *listener_;
    CommandRunner *runner_;
    QQueue<Pending> queue_;
    QPointer<QLocalSocket> running_;
    QString path_;
    QTimer listenAgain_;
    bool stoppedListening_ = false;
    int clients_ = 0;
    bool refusingClients_ = false;
};

} // namespace ridadu
