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

class QLocalServer;
class QLocalSocket;

namespace ridadu {

class CommandRunner;
class SwitcherSession;

// RIDADU_CONTROL_SOCKET when set, else $XDG_RUNTIME_DIR/ridadu8r8/control (or a
// folder under /tmp named for the user).
QString controlSocketPath();

class ControlServer : public QObject {
    Q_OBJECT
public:
    explicit ControlServer(SwitcherSession &session, QObject *parent = nullptr);
    ~ControlServer() override;

    // Listens at path; false (with the reason) when it cannot.
    bool listen(const QString &path, QString *error);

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

    SwitcherSession &session_;
    QLocalServer *server_;
    CommandRunner *runner_;
    QQueue<Pending> queue_;
    QPointer<QLocalSocket> running_;
};

} // namespace ridadu
