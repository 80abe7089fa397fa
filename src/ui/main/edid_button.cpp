// "EDID Set" and the EDID replies. Placeholder until the EDID window lands.

#include "ui/edid/edid_transfer.h"
#include "ui/main/main_window.h"

namespace ridadu {

EdidTransfer &MainWindow::edidTransfer()
{
    if (!edidTransfer_)
        edidTransfer_ = std::make_shared<EdidTransfer>();
    return *edidTransfer_;
}

void MainWindow::Command9_Click() {}
void MainWindow::edidReadData(const RxFrameBuffer &) {}
void MainWindow::edidReadFailed() {}
void MainWindow::edidWriteAcknowledged() {}

} // namespace ridadu
