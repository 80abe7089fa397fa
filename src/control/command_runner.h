#pragma once
// Runs one scripted command on a session that is open: sends what the window
// would send for the same request, waits for the reply that completes it, and
// reports what the switcher said. ridadu-ctl runs it on a session of its own;
// a running window runs it on its session for a client of the control socket.

#include "control/control_command.h"

#include <QObject>
#include <QTimer>

#include <map>
#include <memory>

namespace ridadu {

class GridlessEdidView;
class SwitcherSession;
struct EdidTransferEnd;

class CommandRunner : public QObject {
    Q_OBJECT
public:
    explicit CommandRunner(SwitcherSession &session, QObject *parent = nullptr);
    ~CommandRunner() override;

    // finished follows exactly once: after the reply, the time-out or a failure.
    void start(const ControlCommand &command);
    bool running() const { return running_; }

signals:
    void finished(const ridadu::ControlResult &result);

private:
    void send();
    void onFrame(const QByteArray &frame);
    // Route: each output asked for, with the input asked for it.
    std::map<int, int> wantedRouting() const;
    // Route: the switcher has said something about an output asked for.
    bool routeReported() const;
    // Route: success when every output reported the input asked for, else
    // refused, naming the outputs that did not take it.
    void finishRoute();
    // Route: asks for the full routing, to say where the locked outputs left stayed.
    void askWhereLeftOutputsStayed();
    void startEdid();
    void onEdidEnded(const EdidTransferEnd &end);
    void finishRead();
    void finish(int exitCode, const QString &error = {});
    void complete();

    SwitcherSession &session_;
    ControlCommand command_;
    ControlResult result_;
    QTimer silence_; // the command's deadline, from the moment it was sent
    std::unique_ptr<GridlessEdidView> edidView_;
    QList<QMetaObject::Connection> connections_;
    bool running_ = false;
    bool inEdidMode_ = false;
    bool leaving_ = false; // waiting for the acknowledge of leaving EDID mode
    bool askingRouting_ = false; // routed; waiting for where the left-alone outputs are
};

} // namespace ridadu
