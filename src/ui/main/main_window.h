#pragma once
// The main window "RIDADU 8R8": a view of the switcher session. It builds the
// lamps, the hex terminal, the crosspoint grid, the selectors, the debug panel
// and the connection controls, connects them to the session, and opens the
// device windows.

#include "core/port_choice_file.h"
#include "ui/common/notice_queue.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

class QDialog;

namespace ridadu {

class ConnectionPanel;
class CrosspointGrid;
class DebugPanel;
class EdidTransfer;
class HexTerminal;
class KeepInStep;
class LampGrid;
class RoomSetup;
class RouteCheck;
class RoutingHistory;
class SharingSetup;
class SwitcherSession;
class TakeMode;
class ToolsMenu;
struct OpenResult;
struct IoNames;
enum class SendResult;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Restores the port choice from portChoiceFile, opens the port and checks
    // the connection.
    explicit MainWindow(const QString &portChoiceFile = QStringLiteral("COMPORT"),
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    // The tag of the note that says the connection was lost.
    static const QString LostConnectionNote;

    SwitcherSession &session() { return *session_; }
    EdidTransfer &edidTransfer();
    bool portIsOpen() const;
    int portNumber() const { return portNumber_; }
    const LampGrid &lamps() const { return *lamps_; }
    // The names, locks and sharing settings the tool windows edit.
    RoomSetup &roomSetup();
    SharingSetup &sharing();
    // Asks a quiet line for the routing, as the Ports window sets it.
    KeepInStep &keepInStep() { return *keepInStep_; }
    // Checks every route frame that leaves; expect() for anything else.
    RouteCheck &routeCheck() { return *routeCheck_; }

private:
    void connectSession();
    // Take mode, Undo and Redo, with the status line they share.
    void createRoutingControls();
    void createDeviceWindowButtons();
    // Checks routes and keeps the lamps in step (main_window_routing.cpp).
    void createRoutingChecks();
    void applyKeepInStepSetting();
    // Opens the remembered port and sends the connection check; then shows
    // the choice and the outcome.
    OpenResult connectToRememberedPort();
    void showRememberedPort(const OpenResult &opened);

    void choosePort(int index);
    void rememberPortChoice(int index);
    void toggleConnection();
    void showPortOpenFailure(const OpenResult &result);
    void reportLostConnection(const QString &reason);

    // What the panels ask for (main_window_requests.cpp).
    void showNames(const IoNames &names);
    void routeCrosspoint(int input, int output);
    void routeAllUnlocked(int input);
    void recallIfConfirmed(int preset);
    void savePreset(int preset);
    void resetSwitcher();
    void readRegister(int chip, std::uint8_t device, std::uint8_t reg);
    void writeRegister(int chip, std::uint8_t device, std::uint8_t reg, std::uint8_t value);

    // Check-first controls: a closed port gets the warning and nothing else.
    void warnIfPortClosed(SendResult result);
    // The warning or message for a route that did not go out.
    void reportRouteNotSent(SendResult result);
    // The port-open guard of the device windows; false after the warning.
    bool portOpenOrWarn();
    void reportWriteFailure();

    void openEdidWindow();
    void openNetworkWindow();
    void openSettingsWindow();
    void openIrCodeWindow();
    void openIrRoutingWindow();
    void openPortsWindow();
    void requestStatus();
    // Enters the device mode, shows the window modally, then leaves the mode
    // whether or not the switcher answered. The caller has checked the port.
    void runDeviceModeWindow(const QByteArray &enter, QDialog &window, const QByteArray &leave);

    SwitcherSession *session_;
    PortChoiceFile portChoice_;
    int portNumber_ = 1;
    bool portChoiceRefusalShown_ = false;
    // Messages raised by timers, the line or a transfer, one box at a time.
    NoticeQueue notices_;

    HexTerminal *terminal_;
    std::unique_ptr<LampGrid> lamps_;
    ConnectionPanel *connection_;
    CrosspointGrid *grid_;
    DebugPanel *debug_;
    ToolsMenu *tools_;
    KeepInStep *keepInStep_;
    RouteCheck *routeCheck_;
    RoutingHistory *history_;
    TakeMode *takeMode_ = nullptr;
    // While open, the EDID window carries the transfer's messages.
    QPointer<QWidget> edidWindow_;
};

} // namespace ridadu
