// "IR SET" and "IR MATRIX": the IR code editor inside IR mode ("irm" / "iro"),
// and the IR routing window after a status request ("ims").

#include "core/frame_format.h"
#include "ui/common/dialogs.h"
#include "ui/ir/ir_matrix_window.h"
#include "ui/ir/ir_set_window.h"
#include "ui/main/main_window.h"

namespace ridadu {

void MainWindow::Command8_Click()
{
    if (!guardPortOpen())
        return;
    IrSet window(*this, this);
    runDeviceModeWindow(buildTextLine("irm"), window, buildTextLine("iro"));
}

void MainWindow::Command10_Click()
{
    // No watchdog and nothing after: the routing window is no device mode.
    if (!guardPortOpen())
        return;
    sendText("ims");
    IRMatrix window(*this, this);
    dialogs().execModal(&window);
}

} // namespace ridadu
