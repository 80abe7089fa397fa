// "Setting". Placeholder until the settings window lands.

#include "ui/main/main_window.h"

namespace ridadu {

void MainWindow::Command5_Click() {}

} // namespace ridadu
