// What the main window does when a panel asks for something: the crosspoint
// grid, the selector row and the debug panel announce requests by signal, and
// each has its handler here, named for what it does.

#include "ui/main/main_window.h"

#include "core/texts.h"
#include "core/texts_tools.h"
#include "model/lock_rule.h"
#include "session/room_setup.h"
#include "session/switcher_session.h"
#include "ui/common/dialogs.h"
#include "ui/main/crosspoint_grid.h"
#include "ui/main/lamp_grid.h"
#include "ui/main/take_mode.h"
#include "ui/tools/tools_menu.h"

namespace ridadu {

void MainWindow::showNames(const IoNames &names)
{
    grid_->showNames(names);
    lamps_->showNames(names);
}

// A crosspoint click is echoed even on a closed port; only the failure is told.
void MainWindow::routeCrosspoint(int input, int output)
{
    if (takeMode_->isOn()) {
        takeMode_->stage(input, output);
        return;
    }
    if (session_->route(input, output) != SendResult::Sent)
        reportWriteFailure();
}

// Locked outputs keep their source: "All:" leaves them out of its outputs.
void MainWindow::routeAllUnlocked(int input)
{
    const LockVerdict verdict = routeUnderLocks(0xFF, true, tools_->setup().lockedOutputs(), false);
    if (verdict.refused)
        dialogs().message(this, texts::AllOutputsLocked, texts::TitleDevice);
    else
        warnIfPortClosed(session_->routeToOutputs(input, verdict.send));
}

// A recall would change locked outputs inside the switcher, so it asks first.
void MainWindow::recallIfConfirmed(int preset)
{
    if (tools_->confirmRecall(preset))
        warnIfPortClosed(session_->recallPreset(preset));
}

void MainWindow::savePreset(int preset)
{
    warnIfPortClosed(session_->savePreset(preset));
}

void MainWindow::resetSwitcher()
{
    warnIfPortClosed(session_->reset());
}

void MainWindow::readRegister(int chip, std::uint8_t device, std::uint8_t reg)
{
    warnIfPortClosed(session_->readRegister(chip, device, reg));
}

void MainWindow::writeRegister(int chip, std::uint8_t device, std::uint8_t reg, std::uint8_t value)
{
    warnIfPortClosed(session_->writeRegister(chip, device, reg, value));
}

} // namespace ridadu
