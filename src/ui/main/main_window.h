#pragma once
// Form1, the main window "RIDADU 8R8": owns the serial link, the receive path,
// the reply watchdog and the 64 routing lamps, and offers the port operations
// every other window sends through.

#include "core/frame_assembler.h"
#include "core/port_choice_file.h"
#include "core/serial_link.h"
#include "replies/reply_dispatcher.h"
#include "ui/common/device_port.h"

#include <QWidget>

#include <memory>

class QDialog;
class QPushButton;
class QTimer;

namespace ridadu {

class EdidTransfer;
class HexTerminal;
class LampGrid;
struct ConnectionPanel;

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
    // Messages raised by timers or the line, never by the user's own action:
    // shown one at a time, so a second one waits for the first to be closed.
    void notify(const QString &text, const QString &title, const QString &detail = {});

    // Guard, enter the device mode, start the watchdog, show the window
    // modally, then leave the mode (whether or not the switcher answered).
    void runDeviceModeWindow(const QByteArray &enter, QDialog &window, const QByteArray &leave);
    void createDeviceModeButtons();

    void outled(int ledport, int ss) override;
    void appendReceivedText(const QString &text) override;
    void edidReadData(const RxFrameBuffer &frame) override;
    void edidReadFailed() override;
    void edidWriteAcknowledged() override;

    SerialLink link_;
    FrameAssembler assembler_;
    PortChoiceFile portChoice_;
    int portNumber_ = 1;
    bool dispatching_ = false;
    bool notifying_ = false;
    struct PendingNotice {
        QString text, title, detail;
    };
    std::vector<PendingNotice> pendingNotices_;

    QTimer *Timer1;
    QTimer *Timer2;
    HexTerminal *terminal_;
    std::unique_ptr<LampGrid> lamps_;
    std::unique_ptr<ConnectionPanel> connection_;
    std::shared_ptr<EdidTransfer> edidTransfer_; // shared_ptr: deletable while incomplete here
    QPushButton *Command9;
    QPushButton *Command4;
    QPushButton *Command5;
    QPushButton *Command8;
    QPushButton *Command10;
    QPushButton *Command6;
};

} // namespace ridadu
