#pragma once
// One conversation with the switcher: the serial link, the receive path with
// its tick, the reply decoder, the reply watchdog and the EDID transfer.
// Operations are named by intent; what happens is announced by signal. The
// window program, the tests and anything else without a window all drive it.

#include "core/frame_assembler.h"
#include "core/serial_link.h"
#include "session/device_port.h"
#include "session/reconnect_watch.h"
#include "session/reply_decoder.h"
#include "session/traffic_log.h"

#include <QElapsedTimer>
#include <QObject>

#include <cstdint>
#include <memory>

class QTimer;

namespace ridadu {

class ArrivalRecorder;
class EdidTransfer;

// What became of a request to send.
enum class SendResult {
    Sent,
    PortClosed,    // refused before anything was written
    WriteFailed,   // the port took nothing
    HeldByAnother, // the EDID mode is another's: nothing was written
};

// Who holds the switcher's EDID mode. One transfer at a time: a second one
// would interleave its chunks with the first and leave an input half-written.
enum class EdidModeHolder : std::uint8_t {
    Nobody,
    Window,        // the EDID window, from "EDID Set" until it closes
    HandedCommand, // an edid read or write handed over by a client
};

class SwitcherSession : public QObject, public DevicePort {
    Q_OBJECT
public:
    static constexpr int ReceiveTickMs = 10;
    static constexpr int WatchdogMs = 2000;

    explicit SwitcherSession(QObject *parent = nullptr);
    ~SwitcherSession() override;

    // The line. open() announces connected; close() announces closed and
    // leaves a running watchdog running.
    OpenResult open(int portNumber);
    OpenResult openDevice(const QString &devicePath);
    void close();
    bool isOpen() const { return link_.isOpen(); }
    QString devicePath() const { return link_.devicePath(); }
    // After a lost connection (not the user's close), reopen the same device
    // when it is back and check the connection again. On unless turned off.
    void setAutoReconnect(bool on);
    bool waitingToReconnect() const { return reconnect_.isWatching(); }
    // Forgets bytes received but not yet taken into a frame.
    void clearReceivePath() { assembler_.clearRing(); }
    // For while this thread is about to be busy (building a window) with the
    // line open: what arrives meanwhile is read on a thread of its own with
    // its arrival times, and takeRecordedArrivals() moves it through the
    // receive path as the tick would have, so a reply is still told from noise
    // before it by the quiet between them.
    void recordArrivalsWhileBusy();
    void takeRecordedArrivals();

    // Operations by intent. Inputs, outputs and presets count from 1. Those
    // that show what they sent announce it with frameToEcho.
    // The connection check; the watchdog waits for its answer.
    SendResult checkConnection(bool echo);
    // Echoed even when the port is closed, so the echo shows what was meant;
    // nothing goes out then.
    SendResult route(int input, int output);
    // outputs: bit k for output k + 1.
    SendResult routeToOutputs(int input, std::uint8_t outputs = 0xFF);
    SendResult recallPreset(int preset);
    SendResult savePreset(int preset);
    SendResult readRegister(int chip, std::uint8_t device, std::uint8_t reg);
    SendResult writeRegister(int chip, std::uint8_t device, std::uint8_t reg, std::uint8_t value);
    SendResult reset();
    // The "bc " text line, which asks for the routing as text.
    SendResult requestStatus();
    // Enters a device mode (EDID, settings, IR) and waits for its acknowledge.
    SendResult enterDeviceMode(const QByteArray &enter);
    // Enters the EDID mode for who, which holds it until it leaves, even when
    // the frame could not be written. While another holds it nothing is sent.
    // input (1..8) is the one a handed command is about, for the messages.
    SendResult enterEdidMode(EdidModeHolder who, int input = 0);
    // Only the holder takes the switcher out of EDID mode; for anyone else
    // nothing is sent. True when the leave frame went out.
    bool leaveEdidMode(EdidModeHolder who);
    EdidModeHolder edidModeHolder() const { return edidModeHolder_; }
    // Why a transfer for input (1..8) cannot start while another holds the mode;
    // empty when nobody does.
    QString edidModeHeldMessage(int input) const;

    // DevicePort: raw bytes and text lines, for the device windows and Send(Hex).
    bool portIsOpen() const override { return isOpen(); }
    bool sendBytes(const QByteArray &bytes) override;
    bool sendText(QByteArrayView line) override;

    // Waits until everything written has left for the device; false on time-out
    // or a closed port. For programs that exit right after a send.
    bool waitForBytesWritten(int timeoutMs) { return link_.waitForBytesWritten(timeoutMs); }

    void startWatchdog();
    void stopWatchdog();
    bool watchdogRunning() const;

    EdidTransfer &edid() { return *edid_; }
    // Every write, accepted reply and dropped piece, most recent last.
    TrafficLog &traffic() { return traffic_; }

    // The receive tick and the bytes-arrived handler, public so tests and
    // benchmarks can drive them without waiting.
    void takeArrivedBytes();
    void receiveTick();
    bool receiveTickRunning() const;

signals:
    void connected();
    void closed();
    // The device vanished; the port is closed already.
    void connectionLost(const QString &reason);
    // Output (1..8) is fed by input, as the switcher reported it (input may lie
    // outside 1..8; the lamps decide what that shows).
    void routingReported(int output, int input);
    // An accepted reply frame, after its effects.
    void frameReceived(const QByteArray &frame);
    // Every write that went out.
    void bytesSent(const QByteArray &bytes);
    // A frame a user's action sent, to be shown as sent.
    void frameToEcho(const QByteArray &frame);
    void registerValue(int value);
    // The watchdog ran out: no reply to a connection check or mode command.
    void noAnswer();

private:
    SendResult sendIfOpen(const QByteArray &frame);
    SendResult resultOf(bool sent) const;
    void moveArrivedBytesToRing();
    void onConnectionLost(const QString &reason);
    void reopenAfterLoss(const QString &devicePath);
    // A closed frame: each whole reply in it, in order, or the frame as one.
    void dispatchClosedFrame(const RxFrameBuffer &frame, int length);
    void dispatch(const RxFrameBuffer &frame, int length);
    void actOn(const Reply &reply);
    void dropped(const std::uint8_t *bytes, int length, DropReason reason);
    // Parks the tick when no frame is open and no byte waits.
    bool receivePathIdle() const;
    void wakeReceiveTickOnBeat();

    SerialLink link_;
    FrameAssembler assembler_;
    QTimer *receiveTimer_;
    QElapsedTimer beat_; // the receive tick's beat, kept while the tick sleeps
    std::unique_ptr<ArrivalRecorder> recorder_;
    QTimer *watchdog_;
    EdidTransfer *edid_;
    TrafficLog traffic_;
    bool dispatching_ = false;
    ReconnectWatch reconnect_;
    bool autoReconnect_ = true;
    DeviceIdentity openedDevice_;
    EdidModeHolder edidModeHolder_ = EdidModeHolder::Nobody;
    int edidModeInput_ = 0;
};

} // namespace ridadu
