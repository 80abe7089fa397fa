#pragma once
// The main window on a pseudo-terminal mapped as COM1, with a port choice file
// of its own and every message recorded: the test plays the switcher at the
// far end. The start-up connection check has been read off the line.
//   WindowRig rig;
//   auto [pty, dialogs, w] = rig.parts();
//   pty.write(statusReply);
//   QCOMPARE(litLamps(w), "12345678");

#include "support/com_port_mapping.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"
#include "ui/main/main_window.h"

#include <QTemporaryDir>

#include <memory>
#include <tuple>

namespace ridadu::test {

class WindowRig {
public:
    WindowRig();

    MainWindow &window() { return *window_; }
    // The far end, the recorded messages and the window, for structured bindings.
    std::tuple<PtyPair &, RecordingDialogs &, MainWindow &> parts()
    {
        return {pty, dialogs, *window_};
    }
    QString portChoiceFile() const { return dir_.filePath(QStringLiteral("COMPORT")); }
    // The start-up connection check, as it arrived.
    const QByteArray &startUpCheck() const { return startUpCheck_; }
    // Answers the start-up check with reply and waits until it is dispatched.
    void answerStartUp(const QByteArray &reply);
    // Waits until the reply awaited has been dispatched (the watchdog stops),
    // so the next write is a frame of its own.
    void settle();

    PtyPair pty;
    RecordingDialogs dialogs;

private:
    QTemporaryDir dir_;
    ComPortMapping com1_{1, pty.slavePath()};
    std::unique_ptr<MainWindow> window_;
    QByteArray startUpCheck_;
};

} // namespace ridadu::test
