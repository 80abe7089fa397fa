// The main window's connection handling: port choice, Connect/Disconnect, the
// messages when a port cannot be opened or is lost, the Ports window, and the
// check-first rules.

#include "core/port_holder.h"
#include "core/system_ports.h"
#include "core/tcp_address.h"
#include "core/texts.h"
#include "core/texts_local.h"
#include "session/switcher_session.h"
#include "ui/common/dialogs.h"
#include "ui/main/connection_panel.h"
#include "ui/main/main_window.h"
#include "ui/tools/ports_window.h"
#include "ui/tools/tools_menu.h"

namespace ridadu {

const QString MainWindow::LostConnectionNote = QStringLiteral("lost connection");

void MainWindow::choosePort(int index)
{
    session_->close(); // the new port is opened by Connect
    if (index < 0)
        return;
    portNumber_ = index + 1;
    rememberPortChoice(index);
}

void MainWindow::rememberPortChoice(int index)
{
    // Not remembered if it cannot be written; no message, unless the file is a
    // link or another user's, which says once why this choice is not kept.
    QString refusal;
    if (!portChoice_.write(index, &refusal) && !refusal.isEmpty() && !portChoiceRefusalShown_) {
        portChoiceRefusalShown_ = true;
        notices_.post(this, texts::PortChoiceNotRemembered.arg(refusal), texts::TitleDevice);
    }
}

void MainWindow::toggleConnection()
{
    // Closing leaves the watchdog running, as choosing another port does: a
    // check still waiting for its answer reports that none came.
    if (session_->isOpen()) {
        session_->close();
        return;
    }
    const OpenResult opened = session_->open(portNumber_);
    if (!opened.ok) {
        showPortOpenFailure(opened);
        return;
    }
    session_->checkConnection(true);
}

void MainWindow::showPortOpenFailure(const OpenResult &result)
{
    QString detail = result.devicePath.isEmpty() ? result.reason
                                                 : QStringLiteral("COM%1 (%2): %3")
                                                       .arg(portNumber_)
                                                       .arg(result.devicePath, result.reason);
    if (result.permissionDenied)
        detail += QStringLiteral("\n\n") + texts::DialoutHint;
    if (result.busy)
        detail += QStringLiteral("\n\n") + busyHint(result.holder);
    dialogs().message(this, texts::OpenPortFail, texts::TitleError, detail);
}

void MainWindow::reportLostConnection(const QString &reason)
{
    connection_->showPortOpen(false);
    const QString where = QStringLiteral("COM%1 (%2)").arg(portNumber_).arg(session_->devicePath());
    QString text = texts::ConnectionLost.arg(where, reason);
    if (session_->waitingToReconnect())
        text += QStringLiteral("\n\n") + texts::WillReconnect;
    else if (looksLikeTcpAddress(session_->devicePath()))
        text += QStringLiteral("\n\n") + texts::ServerLostHint;
    // Taken down again once the port is open again, by itself or by Connect.
    dialogs().note(this, LostConnectionNote, text, texts::TitleError);
}

void MainWindow::openPortsWindow()
{
    SystemPorts ports;
    PortsWindow window(
        ports.table(), [this](bool on) { session_->setAutoReconnect(on); }, this);
    if (session_->isOpen())
        window.showOpenPort(portNumber_, session_->devicePath());
    const int result = dialogs().execModal(&window);
    connection_->describePortDevices(); // numbers may have moved
    applyKeepInStepSetting();
    if (result == PortsWindow::SharingAsked)
        tools_->showSharingWindow();
}

void MainWindow::warnIfPortClosed(SendResult result)
{
    if (result == SendResult::PortClosed)
        dialogs().message(this, texts::PortNotOpen, texts::TitleWarning);
}

void MainWindow::reportRouteNotSent(SendResult result)
{
    if (result == SendResult::WriteFailed)
        reportWriteFailure();
    else
        warnIfPortClosed(result);
}

bool MainWindow::portOpenOrWarn()
{
    warnIfPortClosed(session_->isOpen() ? SendResult::Sent : SendResult::PortClosed);
    return session_->isOpen();
}

void MainWindow::reportWriteFailure()
{
    dialogs().message(this, texts::OpenPortFail, texts::TitleError);
}

} // namespace ridadu
