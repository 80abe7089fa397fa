#pragma once
// Form1, the main window "RIDADU 8R8": owns the serial link, the receive path,
// the reply watchdog and the 64 routing lamps, and offers the port operations
// every other window sends through.

#include "core/frame_assembler.h"
#include "core/port_choice_file.h"
#include "core/serial_link.h"
#include "replies/reply_dispatcher.h"
#include "ui/common/device_port.h"
#include "ui/common/notice_queue.h"

#include <QWidget>

#include <memory>

class QDialog;
class QPushButton;
class QTimer;

namespace ridadu {

class CrosspointGrid;
class EdidTransfer;
class HexTerminal;
class LampGrid;
struct ConnectionPanel;
struct DebugPanel;
struct SelectorRow;

class MainWindow : public QWidget, public DevicePort, private ReplyTarget {
    Q_OBJECT
public:
    // The load step runs here: fill the lists, restore the port choice from
    // portChoiceFile, open the port and check the connection.
    explicit MainWindow(const QString &portChoiceFile = QStringLiteral("COMPORT"),
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    // Port operations for the other controls and windows.
    bool portIsOpen() const override { return link_.isOpen(); }
    // Check-first guard: false (after telling the user) when the port is closed.
    bool guardPortOpen();
    bool sendBytes(const QByteArray &bytes) override { return link_.send(bytes); }
    // Sends the line followed by CR LF in one write.
    bool sendText(QByteArrayView line) override;
    void reportWriteFailure();
    void startWatchdog();
    void stopWatchdog() override;
    void EchoSentFrame(const QByteArray &frame);

    int PortNumber() const { return portNumber_; }
    FrameAssembler &receivePath() { return assembler_; }
    SerialLink &link() { return link_; }
    LampGrid &lamps() { return *lamps_; }
    HexTerminal &terminal() { return *terminal_; }

    // The receive event and the receive-timer tick, public so tests can drive them.
    void MSComm1_OnComm();
    void Timer1_Timer();
    void Timer2_Timer();
    void Combo1_Click();
    void Command7_Click();

    // Matrix control: the crosspoint grid, the selectors, the debug panel.
    void Command1_Click(int Index);
    void PortCmb_Click();
    void Combo2_Click();
    void Combo3_Click();
    void CMD_DBG_RD_Click();
    void CMD_DBG_WR_Click();
    void CMD_RESET_Click();

    // The buttons that open the other windows, and "Status".
    void Command9_Click();  // "EDID Set"
    void Command4_Click();  // "Set IP "
    void Command5_Click();  // "Setting" (hidden)
    void Command8_Click();  // "IR SET" (hidden)
    void Command10_Click(); // "IR MATRIX" (hidden)
    void Command6_Click();  // "Status"

    // The EDID transfer state lives as long as the program: replies can arrive
    // while its window is closed. Created on first use.
    EdidTransfer &edidTransfer();

private:
    void Form_Load();
    bool openPortAndCheck(bool echo);
    void showPortOpenFailure(const OpenResult &result);
    void onConnectionLost(const QString &reason);

    // Enter the device mode, start the watchdog, show the window modally, then
    // leave the mode (whether or not the switcher answered). The caller has
    // checked the port before making the window.
    void runDeviceModeWindow(const QByteArray &enter, QDialog &window, const QByteArray &leave);
    void createDeviceModeButtons();
    void createMatrixControls();
    // Sends a frame built by a check-first control: nothing after the warning
    // when the port is closed; otherwise sends (a failed write is not reported) and echoes.
    void sendCheckedFrame(const QByteArray &frame);
    // The debug panel's field check; false after the message.
    bool debugFieldsFilled();

    void outled(int ledport, int ss) override;
    void appendReceivedText(const QString &text) override;
    void showRegisterValue(const QString &value) override;
    void edidReadData(const RxFrameBuffer &frame) override;
    void edidReadFailed() override;
    void edidWriteAcknowledged() override;

    SerialLink link_;
    FrameAssembler assembler_;
    PortChoiceFile portChoice_;
    int portNumber_ = 1;
    bool dispatching_ = false;
    // Messages raised by timers, the line or a transfer, one box at a time.
    NoticeQueue notices_;

    QTimer *Timer1;
    QTimer *Timer2;
    HexTerminal *terminal_;
    std::unique_ptr<LampGrid> lamps_;
    std::unique_ptr<ConnectionPanel> connection_;
    CrosspointGrid *grid_; // owned by this window as a child QObject
    std::unique_ptr<SelectorRow> selectors_;
    std::unique_ptr<DebugPanel> debug_;
    // The route frame buffer shared by the grid and "All:".
    QByteArray routeFrame_;
    std::shared_ptr<EdidTransfer> edidTransfer_; // shared_ptr: deletable while incomplete here
    QPushButton *Command9;
    QPushButton *Command4;
    QPushButton *Command5;
    QPushButton *Command8;
    QPushButton *Command10;
    QPushButton *Command6;
};

} // namespace ridadu
