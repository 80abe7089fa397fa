// The buttons along the top of the message area that open the device windows,
// and "Status" beside "Clear".

#include "core/frame_format.h"
#include "core/texts.h"
#include "session/keep_in_step.h"
#include "session/switcher_session.h"
#include "ui/common/dialogs.h"
#include "ui/common/twips.h"
#include "ui/edid/edid_window.h"
#include "ui/ir/ir_code_window.h"
#include "ui/ir/ir_routing_window.h"
#include "ui/main/hex_terminal.h"
#include "ui/main/main_window.h"
#include "ui/network/network_address_window.h"
#include "ui/settings/settings_window.h"

#include <QPushButton>

namespace ridadu {

namespace {
constexpr int ButtonHeight = 375; // twips

QPushButton *makeButton(const QString &caption, const char *name, QWidget *parent, QRect place,
                        bool visible)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    // The settings and IR buttons exist but stay out of reach in this model.
    b->setVisible(visible);
    return b;
}
} // namespace

void MainWindow::createDeviceWindowButtons()
{
    QWidget *area = terminal_; // positions below are inside the message frame
    const struct {
        const QString &caption;
        const char *name;
        QRect place;
        bool visible;
        void (MainWindow::*open)();
    } buttons[] = {
        {texts::EdidSetButton, "Command9", twipsRect(120, 300, 990, ButtonHeight), true,
         &MainWindow::openEdidWindow},
        {texts::SetIpButton, "Command4", twipsRect(1140, 300, 945, ButtonHeight), true,
         &MainWindow::openNetworkWindow},
        {texts::SettingButton, "Command5", twipsRect(2115, 300, 945, ButtonHeight), false,
         &MainWindow::openSettingsWindow},
        {texts::IrSetButton, "Command8", twipsRect(3090, 300, 945, ButtonHeight), false,
         &MainWindow::openIrCodeWindow},
        {texts::IrMatrixButton, "Command10", twipsRect(4065, 300, 1125, ButtonHeight), false,
         &MainWindow::openIrRoutingWindow},
        {texts::StatusButton, "Command6", twipsRect(4080, 5040, 975, ButtonHeight), true,
         &MainWindow::requestStatus},
    };
    for (const auto &b : buttons)
        connect(makeButton(b.caption, b.name, area, b.place, b.visible), &QPushButton::clicked,
                this, b.open);
}

void MainWindow::runDeviceModeWindow(const QByteArray &enter, QDialog &window,
                                     const QByteArray &leave)
{
    keepInStep_->setPaused(true); // the switcher is in a mode of the window's
    session_->enterDeviceMode(enter);
    dialogs().execModal(&window);
    session_->sendBytes(leave); // sent whether or not the switcher acknowledged the mode
    keepInStep_->setPaused(false);
}

void MainWindow::openEdidWindow()
{
    // Checked before the window exists: its load resets the input choice.
    if (!portOpenOrWarn())
        return;
    // A handed-over transfer is under way: opening now would take its grid
    // and input, and closing would leave the mode under it.
    if (session_->edidModeHolder() != EdidModeHolder::Nobody) {
        dialogs().message(this, session_->edidModeHeldMessage(0), texts::TitleDevice);
        return;
    }
    EdidWindow window(session_->edid(), this);
    edidWindow_ = &window;
    session_->enterEdidMode(EdidModeHolder::Window);
    dialogs().execModal(&window);
    session_->leaveEdidMode(EdidModeHolder::Window); // whether or not the switcher acknowledged
}

void MainWindow::openNetworkWindow()
{
    // No port check: the window reports a failed send itself.
    NetworkAddressWindow window(*session_, this);
    dialogs().execModal(&window);
}

void MainWindow::openSettingsWindow()
{
    if (!portOpenOrWarn())
        return;
    // The window sends "sts" only when shown, so nothing goes out before "stm".
    SettingsWindow window(*session_, this);
    runDeviceModeWindow(buildTextLine("stm"), window, buildTextLine("sto"));
}

void MainWindow::openIrCodeWindow()
{
    if (!portOpenOrWarn())
        return;
    IrCodeWindow window(*session_, this);
    runDeviceModeWindow(buildTextLine("irm"), window, buildTextLine("iro"));
}

void MainWindow::openIrRoutingWindow()
{
    // No watchdog and nothing after: the routing window is no device mode.
    if (!portOpenOrWarn())
        return;
    session_->sendText("ims");
    IrRoutingWindow window(*session_, this);
    dialogs().execModal(&window);
}

void MainWindow::requestStatus()
{
    if (session_->requestStatus() != SendResult::Sent)
        reportWriteFailure();
}

} // namespace ridadu
