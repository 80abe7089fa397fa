// The main window's matrix control: crosspoint buttons, the route-all and preset
// lists, the register debug panel and Reset.

#include "core/frame_format.h"
#include "core/texts.h"
#include "ui/common/dialogs.h"
#include "ui/common/safe_list_box.h"
#include "ui/main/crosspoint_grid.h"
#include "ui/main/debug_panel.h"
#include "ui/main/main_window.h"
#include "ui/main/selector_row.h"

#include <QLineEdit>
#include <QPushButton>

namespace ridadu {

namespace {
// Every bit of the output mask is set, so the route reaches all eight outputs.
constexpr std::uint8_t AllOutputs = 0xFF;
} // namespace

// Builds the grid, selector row and debug panel and ties each button or list to its handler below.
void MainWindow::createMatrixControls()
{
    grid_ = new CrosspointGrid(this);
    selectors_ = std::make_unique<SelectorRow>(this);
    debug_ = std::make_unique<DebugPanel>(this);

    connect(grid_, &CrosspointGrid::clicked, this, &MainWindow::Command1_Click);
    connect(selectors_->PortCmb, &QComboBox::activated, this, &MainWindow::PortCmb_Click);
    connect(selectors_->Combo2, &QComboBox::activated, this, &MainWindow::Combo2_Click);
    connect(selectors_->Combo3, &QComboBox::activated, this, &MainWindow::Combo3_Click);
    connect(selectors_->CMD_RESET, &QPushButton::clicked, this, &MainWindow::CMD_RESET_Click);
    connect(debug_->CMD_DBG_RD, &QPushButton::clicked, this, &MainWindow::CMD_DBG_RD_Click);
    connect(debug_->CMD_DBG_WR, &QPushButton::clicked, this, &MainWindow::CMD_DBG_WR_Click);
}

// Index carries the output in its tens and the input in its units. For example, 35 is output 3,
// input 5, giving a route frame with input byte 4 and output mask 0x04. An index whose digits fall
// outside 1..8, such as 19 or 90, sends nothing.
void MainWindow::Command1_Click(int Index)
{
    const int output = Index / 10;
    const int input = Index % 10;
    if (output < 1 || output > 8 || input < 1 || input > 8)
        return;
    routeFrame_ =
        buildFrame(code::Route, {std::uint8_t(input - 1), std::uint8_t(1u << (output - 1))});
    if (!sendBytes(routeFrame_))
        reportWriteFailure();
    EchoSentFrame(routeFrame_); // shown whether or not it went out
}

// Unlike a crosspoint click, a closed port stops the frame before it is sent or echoed.
void MainWindow::sendCheckedFrame(const QByteArray &frame)
{
    if (!guardPortOpen())
        return;
    sendBytes(frame);
    EchoSentFrame(frame);
}

void MainWindow::PortCmb_Click()
{
    // The list's zero-based position is itself the input byte, with no minus one.
    const int k = selectors_->PortCmb->currentIndex();
    if (k < 0)
        return;
    routeFrame_ = buildFrame(code::Route, {std::uint8_t(k), AllOutputs});
    sendCheckedFrame(routeFrame_);
}

void MainWindow::Combo2_Click()
{
    const int k = selectors_->Combo2->currentIndex();
    // The list position is the preset number in the frame.
    if (k >= 0)
        sendCheckedFrame(buildFrame(code::RecallPreset, {std::uint8_t(k)}));
}

void MainWindow::Combo3_Click()
{
    const int k = selectors_->Combo3->currentIndex();
    if (k >= 0)
        sendCheckedFrame(buildFrame(code::SavePreset, {std::uint8_t(k)}));
}

// Needs a chip choice and both address fields. Otherwise it shows the error and returns false, so
// no frame goes out.
bool MainWindow::debugFieldsFilled()
{
    if (debug_->CBX_DBGBD_SELECT->currentIndex() >= 0 &&
        !debug_->TT_DEVICE_ADDR->text().isEmpty() && !debug_->TT_REG_ADDR->text().isEmpty())
        return true;
    dialogs().message(this, texts::DebugFieldsMissing, texts::TitleError);
    return false;
}

void MainWindow::CMD_DBG_RD_Click()
{
    if (!debugFieldsFilled())
        return;
    // The frame's bytes in order are the chip index, the device address and the register address,
    // each address taken through leadingHexValue.
    sendCheckedFrame(
        buildFrame(code::RegisterRead, {std::uint8_t(debug_->CBX_DBGBD_SELECT->currentIndex()),
                                        leadingHexValue(debug_->TT_DEVICE_ADDR->text()),
                                        leadingHexValue(debug_->TT_REG_ADDR->text())}));
}

void MainWindow::CMD_DBG_WR_Click()
{
    if (!debugFieldsFilled())
        return;
    // Built as the read, with the register value from TT_REG_VALUE as a fourth byte.
    sendCheckedFrame(
        buildFrame(code::RegisterWrite, {std::uint8_t(debug_->CBX_DBGBD_SELECT->currentIndex()),
                                         leadingHexValue(debug_->TT_DEVICE_ADDR->text()),
                                         leadingHexValue(debug_->TT_REG_ADDR->text()),
                                         leadingHexValue(debug_->TT_REG_VALUE->text())}));
}

void MainWindow::CMD_RESET_Click()
{
    sendCheckedFrame(buildFrame(code::Reset, {0x01}));
}

void MainWindow::showRegisterValue(const QString &value)
{
    // A read's answer lands in the same field a write takes its value from.
    debug_->TT_REG_VALUE->setText(value);
}

} // namespace ridadu
