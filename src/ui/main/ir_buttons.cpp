// "IR SET" and "IR MATRIX". Placeholder until the IR windows land.

#include "ui/main/main_window.h"

namespace ridadu {

void MainWindow::Command8_Click() {}
void MainWindow::Command10_Click() {}

} // namespace ridadu
