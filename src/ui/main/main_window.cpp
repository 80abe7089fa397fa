#include "ui/main/main_window.h"

#include "core/system_ports.h"
#include "core/texts.h"
#include "core/texts_tools.h"
#include "session/edid_transfer.h"
#include "session/port_setup.h"
#include "session/switcher_session.h"
#include "ui/common/dialogs.h"
#include "ui/common/twips.h"
#include "ui/main/connection_panel.h"
#include "ui/main/crosspoint_grid.h"
#include "ui/main/debug_panel.h"
#include "ui/main/hex_terminal.h"
#include "ui/main/lamp_grid.h"
#include "ui/main/selector_row.h"
#include "ui/tools/tools_menu.h"

namespace ridadu {

MainWindow::MainWindow(const QString &portChoiceFile, QWidget *parent)
    : QWidget(parent), session_(new SwitcherSession(this)), portChoice_(portChoiceFile)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(texts::MainWindowCaption);
    setFixedSize(px(14175), px(8280));
    notices_.setFallbackParent(this);

    terminal_ = new HexTerminal(
        [this](const QByteArray &bytes) { return session_->sendBytes(bytes); }, this);
    lamps_ = std::make_unique<LampGrid>(this);
    connection_ = new ConnectionPanel(this);
    createDeviceWindowButtons();
    auto *grid = new CrosspointGrid(this);
    auto *selectors = new SelectorRow(this);
    debug_ = new DebugPanel(this);
    auto *tools = new ToolsMenu(*session_, *this);
    tools->attachTo(terminal_->receiveBox());
    for (const auto &[widget, output] : grid->outputWidgets())
        tools->attachTo(widget, output);
    const auto showNames = [this, grid](const PortNames &names) {
        grid->showNames(names);
        lamps_->showNames(names);
    };
    showNames(tools->setup().names());
    connect(&tools->setup(), &PortSetup::namesChanged, this, showNames);
    grid->showLocks(tools->setup().lockedOutputs());
    connect(&tools->setup(), &PortSetup::locksChanged, grid, &CrosspointGrid::showLocks);

    connect(connection_, &ConnectionPanel::portChosen, this, &MainWindow::choosePort);
    connect(connection_, &ConnectionPanel::connectToggled, this, &MainWindow::toggleConnection);
    connect(connection_, &ConnectionPanel::portsWindowRequested, this,
            &MainWindow::openPortsWindow);
    // A crosspoint click is echoed even on a closed port; only the failure is told.
    connect(grid, &CrosspointGrid::routeRequested, this, [this](int input, int output) {
        if (session_->route(input, output) != SendResult::Sent)
            reportWriteFailure();
    });
    // Locked outputs keep their source: "All:" leaves them out of its mask, and
    // a recall, which would change them inside the switcher, asks first.
    connect(selectors, &SelectorRow::routeAllChosen, this, [this, tools](int input) {
        const auto unlocked = std::uint8_t(~tools->setup().lockedOutputs());
        if (unlocked == 0)
            dialogs().message(this, texts::AllOutputsLocked, texts::TitleDevice);
        else
            warnIfPortClosed(session_->routeAll(input, unlocked));
    });
    connect(selectors, &SelectorRow::recallChosen, this, [this, tools](int preset) {
        if (tools->confirmRecall(preset))
            warnIfPortClosed(session_->recallPreset(preset));
    });
    connect(selectors, &SelectorRow::saveChosen, this,
            [this](int preset) { warnIfPortClosed(session_->savePreset(preset)); });
    connect(selectors, &SelectorRow::resetClicked, this,
            [this] { warnIfPortClosed(session_->reset()); });
    connect(debug_, &DebugPanel::readRequested, this,
            [this](int chip, std::uint8_t device, std::uint8_t reg) {
                warnIfPortClosed(session_->readRegister(chip, device, reg));
            });
    connect(debug_, &DebugPanel::writeRequested, this,
            [this](int chip, std::uint8_t device, std::uint8_t reg, std::uint8_t value) {
                warnIfPortClosed(session_->writeRegister(chip, device, reg, value));
            });
    connectSession();
    session_->setAutoReconnect(SystemPorts().table().autoReconnect());

    restorePortChoiceAndConnect();
}

MainWindow::~MainWindow() = default;

void MainWindow::connectSession()
{
    SwitcherSession *s = session_;
    connect(s, &SwitcherSession::connected, this, [this] { connection_->showPortOpen(true); });
    connect(s, &SwitcherSession::closed, this, [this] { connection_->showPortOpen(false); });
    connect(s, &SwitcherSession::connectionLost, this, &MainWindow::reportLostConnection);
    connect(s, &SwitcherSession::noAnswer, this,
            [this] { notices_.post(this, texts::DeviceNotConnect, texts::TitleDevice); });
    connect(s, &SwitcherSession::routingReported, this,
            [this](int output, int input) { lamps_->showRouting(output, input); });
    connect(s, &SwitcherSession::frameReceived, terminal_, &HexTerminal::showReceivedFrame);
    connect(s, &SwitcherSession::frameToEcho, terminal_, &HexTerminal::showSentFrame);
    connect(s, &SwitcherSession::registerValue, debug_, &DebugPanel::showValue);
    connect(&s->edid(), &EdidTransfer::message, this,
            [this](const QString &text, const QString &title) {
                notices_.post(edidWindow_, text, title); // the main window when none is open
            });
}

void MainWindow::restorePortChoiceAndConnect()
{
    connection_->fillPortList();

    // Nothing here may stop the program. A missing file counts as COM1;
    // choosing it below writes the file.
    const int index = portChoice_.read().value_or(0);
    if (index >= 0 && index < ConnectionPanel::Ports) {
        connection_->showPortChoice(index);
        choosePort(index);
    }
    portNumber_ = index + 1;

    session_->clearReceivePath();
    const OpenResult opened = session_->open(portNumber_);
    if (!opened.ok) {
        showPortOpenFailure(opened);
        connection_->showPortOpen(false);
        return;
    }
    session_->checkConnection(false); // not echoed at start-up
}

bool MainWindow::portIsOpen() const
{
    return session_->isOpen();
}

EdidTransfer &MainWindow::edidTransfer()
{
    return session_->edid();
}

} // namespace ridadu
