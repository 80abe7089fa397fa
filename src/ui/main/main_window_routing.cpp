// The main window's routing checks: the line under the grid for routes the
// switcher did not take, and the keep-in-step ask as the Ports window sets it.

#include "core/port_table.h"
#include "core/system_ports.h"
#include "session/keep_in_step.h"
#include "session/route_check.h"
#include "ui/main/main_window.h"
#include "ui/main/route_check_line.h"

namespace ridadu {

void MainWindow::createRoutingChecks()
{
    routeCheck_ = new RouteCheck(*session_, this);
    new RouteCheckLine(*routeCheck_, this);
    keepInStep_ = new KeepInStep(*session_, this);
    applyKeepInStepSetting();
}

void MainWindow::applyKeepInStepSetting()
{
    SystemPorts ports;
    const PortTable &table = ports.table();
    keepInStep_->setIntervalSeconds(table.keepInStep() ? table.keepInStepSeconds() : 0);
}

} // namespace ridadu
