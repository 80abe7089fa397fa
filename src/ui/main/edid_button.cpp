// "EDID Set" and the EDID replies, which go to the transfer whether or not its
// window is open.

#include "core/frame_format.h"
#include "ui/edid/edid_set.h"
#include "ui/edid/edid_transfer.h"
#include "ui/main/main_window.h"

namespace ridadu {

EdidTransfer &MainWindow::edidTransfer()
{
    if (!edidTransfer_)
        edidTransfer_ = std::make_shared<EdidTransfer>(*this, notices_);
    return *edidTransfer_;
}

void MainWindow::Command9_Click()
{
    // Checked before the window exists: its load resets the port choice.
    if (!guardPortOpen())
        return;
    EdidSet window(edidTransfer(), this);
    runDeviceModeWindow(buildFrame(code::EdidMode, {0x00, 0x00}), window,
                        buildFrame(code::EdidMode, {0x01, 0x01}));
}

void MainWindow::edidReadData(const RxFrameBuffer &frame)
{
    edidTransfer().readData(frame);
}

void MainWindow::edidReadFailed()
{
    edidTransfer().readFailed();
}

void MainWindow::edidWriteAcknowledged()
{
    edidTransfer().writeAcknowledged();
}

} // namespace ridadu
