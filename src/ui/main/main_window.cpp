/*
 * Builds the main window around one switcher session and connects each panel's requests and the
 * session's reports. The constructor opens the remembered port first and has the session hold what
 * arrives while widgets, routing controls and checks are made. The held arrivals are released only
 * after connectSession and createRoutingChecks, so the first answers reach the lamps, terminal and
 * route check. The tools menu owns the room setup and sharing settings that names, locks, Take
 * mode and Undo all read.
 */
#include "ui/main/main_window.h"

#include "core/system_ports.h"
#include "core/texts.h"
#include "core/texts_sharing.h"
#include "core/texts_tools.h"
#include "session/edid_transfer.h"
#include "session/room_setup.h"
#include "session/routing_history.h"
#include "session/sharing_setup.h"
#include "session/switcher_session.h"
#include "ui/common/dialogs.h"
#include "ui/common/keyboard_paths.h"
#include "ui/common/twips.h"
#include "ui/main/connection_panel.h"
#include "ui/main/crosspoint_grid.h"
#include "ui/main/debug_panel.h"
#include "ui/main/hex_terminal.h"
#include "ui/main/lamp_grid.h"
#include "ui/main/routing_status_line.h"
#include "ui/main/routing_undo.h"
#include "ui/main/selector_row.h"
#include "ui/main/take_mode.h"
#include "ui/tools/tools_menu.h"

#include <QApplication>
#include <QThreadPool>

namespace ridadu {

MainWindow::MainWindow(const QString &portChoiceFile, QWidget *parent)
    : QWidget(parent), session_(new SwitcherSession(this)), portChoice_(portChoiceFile),
      history_(new RoutingHistory(*session_, this))
{
    // The check goes out before anything is built, and what answers it is
    // kept with its times until the window can take it.
    const OpenResult opened = connectToRememberedPort();
    // Held until takeRecordedArrivals below, because until then the signals that would carry an
    // answer have no receivers.
    session_->recordArrivalsWhileBusy();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(texts::MainWindowCaption);
    setFixedSize(px(14175), px(8280));
    notices_.setFallbackParent(this);
    // Installed on the whole application, so it sees events for every widget, not only this
    // window's.
    qApp->installEventFilter(new ContextMenuKey(this));

    terminal_ = new HexTerminal(
        [this](const QByteArray &bytes) { return session_->sendBytes(bytes); }, this);
    lamps_ = std::make_unique<LampGrid>(this);
    connection_ = new ConnectionPanel(this);
    createDeviceWindowButtons();
    grid_ = new CrosspointGrid(this);
    auto *selectors = new SelectorRow(this);
    debug_ = new DebugPanel(this);
    tools_ = new ToolsMenu(*session_, *this);
    // The menu is attached to the receive box and, in the loop below, to each output widget
    // together with its output number.
    tools_->attachTo(terminal_->receiveBox());
    for (const auto &[widget, output] : grid_->outputWidgets())
        tools_->attachTo(widget, output);
    // Shown once now, then again each time the names change; the locks below follow the same
    // pattern.
    showNames(tools_->setup().names());
    connect(&tools_->setup(), &RoomSetup::namesChanged, this, &MainWindow::showNames);
    grid_->showLocks(tools_->setup().lockedOutputs());
    connect(&tools_->setup(), &RoomSetup::locksChanged, grid_, &CrosspointGrid::showLocks);
    // Must come after grid_ and tools_ exist, because TakeMode and RoutingUndo take references to
    // both. It also sets takeMode_, which routeCrosspoint uses once the grid's signal is connected
    // below.
    createRoutingControls();
    // A face that could not start is said once, in the window's own queue:
    // it may come from the broker's socket while a box is up.
    connect(&tools_->sharing(), &SharingSetup::problemReported, this,
            [this](const QString &text) { notices_.post(this, text, texts::SharingCaption); });

    connect(connection_, &ConnectionPanel::portChosen, this, &MainWindow::choosePort);
    connect(connection_, &ConnectionPanel::connectToggled, this, &MainWindow::toggleConnection);
    connect(connection_, &ConnectionPanel::portsWindowRequested, this,
            &MainWindow::openPortsWindow);
    connect(tools_, &ToolsMenu::portsWindowRequested, this, &MainWindow::openPortsWindow);
    connect(grid_, &CrosspointGrid::routeRequested, this, &MainWindow::routeCrosspoint);
    connect(selectors, &SelectorRow::routeAllChosen, this, &MainWindow::routeAllUnlocked);
    connect(selectors, &SelectorRow::recallChosen, this, &MainWindow::recallIfConfirmed);
    connect(selectors, &SelectorRow::saveChosen, this, &MainWindow::savePreset);
    connect(selectors, &SelectorRow::resetClicked, this, &MainWindow::resetSwitcher);
    connect(debug_, &DebugPanel::readRequested, this, &MainWindow::readRegister);
    connect(debug_, &DebugPanel::writeRequested, this, &MainWindow::writeRegister);
    connectSession();
    createRoutingChecks();
    // Only now are the held arrivals let through, once the lamps, terminal, debug panel and route
    // check are connected.
    session_->takeRecordedArrivals();
    // Last, because the port list, the remembered choice and any open failure all need the
    // connection panel.
    showRememberedPort(opened);
}

// Defined here, not in the header, because lamps_ is a unique_ptr to LampGrid, which the header
// only declares.
MainWindow::~MainWindow() = default;

void MainWindow::createRoutingControls()
{
    auto *status = new RoutingStatusLine(this);
    // Shared by TakeMode and RoutingUndo, so a failed send is reported in the same words as a
    // direct route.
    const auto reportFailure = [this](SendResult result) { reportRouteNotSent(result); };
    takeMode_ =
        new TakeMode(*session_, *history_, tools_->setup(), *grid_, *status, reportFailure, *this);
    connect(&tools_->setup(), &RoomSetup::locksChanged, takeMode_, &TakeMode::dropLocked);
    auto *undo = new RoutingUndo(*history_, tools_->setup(), *status, reportFailure, *this);
    tools_->addRoutingActions({takeMode_->toggleAction(), undo->undoAction(), undo->redoAction()});
    // The later frames of a Take or an Undo go out after the first has been answered.
    connect(&history_->routes(), &RouteBatch::sendFailed, this, &MainWindow::reportRouteNotSent);
}

RoomSetup &MainWindow::roomSetup()
{
    return tools_->setup();
}

SharingSetup &MainWindow::sharing()
{
    return tools_->sharing();
}

void MainWindow::connectSession()
{
    SwitcherSession *s = session_;
    connect(s, &SwitcherSession::connected, this, [this] {
        connection_->showPortOpen(true);
        dialogs().withdrawNote(LostConnectionNote); // it is back: the news is old
    });
    connect(s, &SwitcherSession::closed, this, [this] { connection_->showPortOpen(false); });
    connect(s, &SwitcherSession::connectionLost, this, &MainWindow::reportLostConnection);
    connect(s, &SwitcherSession::noAnswer, this,
            [this] { notices_.post(this, texts::DeviceNotConnect, texts::TitleDevice); });
    // The lamps change only here, when the switcher reports a routing, and not when a route is
    // merely sent.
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

OpenResult MainWindow::connectToRememberedPort()
{
    // Read from the system port table at each start; the Ports window can change it later through
    // its callback.
    session_->setAutoReconnect(SystemPorts().table().autoReconnect());
    // Nothing here may stop the program. A missing file counts as COM1;
    // showRememberedPort writes the file.
    portNumber_ = portChoice_.read().value_or(0) + 1;
    session_->clearReceivePath();
    // portNumber_ is the stored index plus one, so a stored 2 opens COM3. The check goes out only
    // when the open succeeded.
    const OpenResult opened = session_->open(portNumber_);
    if (opened.ok)
        session_->checkConnection(false); // not echoed at start-up
    // Numbering new adapters lists every device, which is slow: after the
    // check, and off the window's thread so the receive path never waits for it.
    QThreadPool::globalInstance()->start([] { SystemPorts().table().refresh(); });
    // Returned rather than shown, because the window that would show a failure does not exist yet.
    return opened;
}

void MainWindow::showRememberedPort(const OpenResult &opened)
{
    connection_->fillPortList();
    // Back to the list's zero-based index. A number past ConnectionPanel::Ports stays open, but it
    // is neither selected in the list nor written back.
    const int index = portNumber_ - 1;
    if (index >= 0 && index < ConnectionPanel::Ports) {
        connection_->showPortChoice(index);
        rememberPortChoice(index);
    }
    connection_->showPortOpen(opened.ok);
    if (!opened.ok)
        showPortOpenFailure(opened);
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
