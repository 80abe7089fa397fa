/*
 * Builds the main window after pty, dialogs, dir_ and com1_ (in member order), so it finds COM1
 * mapped and its messages recorded, then reads the 8-byte start-up check off the line; settle
 * waits for the window's Timer2 to stop.
 */
#include "support/window_rig.h"

#include <QTest>
#include <QTimer>

namespace ridadu::test {

WindowRig::WindowRig() : window_(std::make_unique<MainWindow>(portChoiceFile()))
{
    startUpCheck_ = pty.readExactly(8);
}

void WindowRig::answerStartUp(const QByteArray &reply)
{
    pty.write(reply);
    settle();
}

void WindowRig::settle()
{
    auto *watchdog = window_->findChild<QTimer *>(QStringLiteral("Timer2"));
    if (!QTest::qWaitFor([&] { return !watchdog->isActive(); }))
        qFatal("the window still awaits a reply");
}

} // namespace ridadu::test
