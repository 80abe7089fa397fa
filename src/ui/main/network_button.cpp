// "Set IP ": opens the network address window with no port check; the window
// reports a failed send itself.

#include "ui/common/dialogs.h"
#include "ui/main/main_window.h"
#include "ui/network/set_ip.h"

namespace ridadu {

void MainWindow::Command4_Click()
{
    SetIP window(*this, this);
    dialogs().execModal(&window);
}

} // namespace ridadu
