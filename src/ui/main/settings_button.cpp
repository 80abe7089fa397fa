// "Setting": settings mode ("stm") around the settings window, "sto" after it.

#include "core/frame_format.h"
#include "ui/main/main_window.h"
#include "ui/settings/setting_window.h"

namespace ridadu {

void MainWindow::Command5_Click()
{
    if (!guardPortOpen())
        return;
    // The window sends "sts" only when shown, so nothing goes out before "stm".
    Setting window(*this, this);
    runDeviceModeWindow(buildTextLine("stm"), window, buildTextLine("sto"));
}

} // namespace ridadu
