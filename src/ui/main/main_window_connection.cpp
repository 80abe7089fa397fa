// The main window's connection handling: port choice, Connect/Disconnect, the
// reply watchdog and a device that vanishes.

#include "core/frame_format.h"
#include "core/texts.h"
#include "ui/common/dialogs.h"
#include "ui/common/safe_list_box.h"
#include "ui/edid/edid_transfer.h"
#include "ui/main/connection_panel.h"
#include "ui/main/hex_terminal.h"
#include "ui/main/main_window.h"

#include <QTimer>

namespace ridadu {

void MainWindow::Combo1_Click()
{
    if (link_.isOpen()) {
        link_.close();
        connection_->showPortOpen(false);
    }
    const int index = connection_->Combo1->currentIndex();
    if (index < 0)
        return;
    portNumber_ = index + 1;
    portChoice_.write(index); // not remembered if it cannot be written; no message
}

void MainWindow::Command7_Click()
{
    // Closing leaves the watchdog running, as choosing another port does: a
    // check still waiting for its answer reports that none came.
    if (link_.isOpen()) {
        link_.close();
        connection_->showPortOpen(false);
        return;
    }
    const OpenResult opened = link_.open(portNumber_);
    if (!opened.ok) {
        showPortOpenFailure(opened);
        return;
    }
    connection_->showPortOpen(true);
    startWatchdog();
    const QByteArray frame = connectFrame();
    link_.send(frame);
    EchoSentFrame(frame);
}

void MainWindow::Timer2_Timer()
{
    // Single-shot: it cannot fire again while its own box is up.
    Timer2->stop();
    notices_.post(this, texts::DeviceNotConnect, texts::TitleDevice);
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
        detail += QStringLiteral("\n\n") + texts::BusyHint;
    dialogs().message(this, texts::OpenPortFail, texts::TitleError, detail);
}

void MainWindow::onConnectionLost(const QString &reason)
{
    stopWatchdog();
    if (edidTransfer_)
        edidTransfer_->connectionLost(); // no "Time Out!" on top of this message
    connection_->showPortOpen(false);
    const QString where = QStringLiteral("COM%1 (%2)").arg(portNumber_).arg(link_.devicePath());
    notices_.post(this, texts::ConnectionLost.arg(where, reason), texts::TitleError);
}

} // namespace ridadu
