// "Set IP ". Placeholder until the network address window lands.

#include "ui/main/main_window.h"

namespace ridadu {

void MainWindow::Command4_Click() {}

} // namespace ridadu
