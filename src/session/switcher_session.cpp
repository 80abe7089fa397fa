#include "session/switcher_session.h"

#include "core/arrival_replay.h"
#include "core/frame_format.h"
#include "core/tcp_address.h"
#include "core/texts.h"
#include "session/edid_transfer.h"

#include <QTimer>

#include <algorithm>

namespace ridadu {

namespace {
// A backlog is moved in bounded extra rounds per tick: up to 64 KiB.
constexpr int ExtraDrainRounds = 128;

std::uint8_t zeroBased(int oneBased)
{
    return std::uint8_t(oneBased - 1);
}
} // namespace

SwitcherSession::SwitcherSession(QObject *parent)
    : QObject(parent), receiveTimer_(new QTimer(this)), watchdog_(new QTimer(this)),
      edid_(new EdidTransfer(*this, this))
{
    // The names the switcher's own software gives them, for tests and automation.
    receiveTimer_->setObjectName(QStringLiteral("Timer1"));
    receiveTimer_->setInterval(ReceiveTickMs);
    receiveTimer_->setTimerType(Qt::PreciseTimer);
    beat_.start();
    watchdog_->setObjectName(QStringLiteral("Timer2"));
    watchdog_->setInterval(WatchdogMs);
    watchdog_->setSingleShot(true);

    connect(receiveTimer_, &QTimer::timeout, this, &SwitcherSession::receiveTick);
    connect(watchdog_, &QTimer::timeout, this, [this] { emit noAnswer(); });
    connect(&link_, &SerialLink::readyRead, this, &SwitcherSession::takeArrivedBytes);
    connect(&link_, &SerialLink::connectionLost, this, &SwitcherSession::onConnectionLost);
    connect(&reconnect_, &ReconnectWatch::deviceBack, this, &SwitcherSession::reopenAfterLoss);
}

SwitcherSession::~SwitcherSession() = default;

OpenResult SwitcherSession::open(int portNumber)
{
    const OpenResult result = link_.open(portNumber);
    if (result.ok) {
        reconnect_.stop();
        openedDevice_ = identifyDevice(link_.devicePath(), result.byIdPath);
        emit connected();
    }
    return result;
}

OpenResult SwitcherSession::openDevice(const QString &devicePath)
{
    const OpenResult result = link_.openDevice(devicePath);
    if (result.ok) {
        reconnect_.stop();
        openedDevice_ = identifyDevice(link_.devicePath(), QString());
        emit connected();
    }
    return result;
}

void SwitcherSession::close()
{
    recorder_.reset(); // before its descriptor goes
    reconnect_.stop(); // the user's close is never undone
    if (!link_.isOpen())
        return;
    link_.close();
    emit closed();
}

void SwitcherSession::onConnectionLost(const QString &reason)
{
    stopWatchdog();
    edid_->connectionLost(); // no "Time Out!" on top of the message that follows
    // A network peer has no device to watch for.
    if (autoReconnect_ && !looksLikeTcpAddress(link_.devicePath()))
        reconnect_.watch(openedDevice_);
    emit connectionLost(reason);
}

void SwitcherSession::setAutoReconnect(bool on)
{
    autoReconnect_ = on;
    if (!on)
        reconnect_.stop();
}

void SwitcherSession::reopenAfterLoss(const QString &devicePath)
{
    // A device that is back but not yet usable (udev still setting its
    // permissions) is tried again on the next look.
    if (!link_.openDevice(devicePath).ok)
        return;
    reconnect_.stop();
    openedDevice_ = identifyDevice(devicePath, openedDevice_.byIdPath);
    emit connected();
    checkConnection(true); // the lamps come back from its answer
}

bool SwitcherSession::sendBytes(const QByteArray &bytes)
{
    if (!link_.send(bytes))
        return false;
    traffic_.recordSent(bytes);
    emit bytesSent(bytes);
    return true;
}

bool SwitcherSession::sendText(QByteArrayView line)
{
    return sendBytes(buildTextLine(line));
}

SendResult SwitcherSession::resultOf(bool sent) const
{
    if (sent)
        return SendResult::Sent;
    return isOpen() ? SendResult::WriteFailed : SendResult::PortClosed;
}

SendResult SwitcherSession::sendIfOpen(const QByteArray &frame)
{
    if (!isOpen())
        return SendResult::PortClosed;
    const bool sent = sendBytes(frame);
    emit frameToEcho(frame); // what was meant, whether or not the port took it
    return resultOf(sent);
}

SendResult SwitcherSession::checkConnection(bool echo)
{
    startWatchdog();
    const QByteArray frame = connectFrame();
    const bool sent = sendBytes(frame);
    if (echo)
        emit frameToEcho(frame);
    return resultOf(sent);
}

SendResult SwitcherSession::route(int input, int output)
{
    const QByteArray frame =
        buildFrame(code::Route, {zeroBased(input), std::uint8_t(1u << (output - 1))});
    const bool sent = sendBytes(frame);
    emit frameToEcho(frame);
    return resultOf(sent);
}

SendResult SwitcherSession::routeToOutputs(int input, std::uint8_t outputs)
{
    return sendIfOpen(buildFrame(code::Route, {zeroBased(input), outputs}));
}

SendResult SwitcherSession::recallPreset(int preset)
{
    return sendIfOpen(buildFrame(code::RecallPreset, {zeroBased(preset)}));
}

SendResult SwitcherSession::savePreset(int preset)
{
    return sendIfOpen(buildFrame(code::SavePreset, {zeroBased(preset)}));
}

SendResult SwitcherSession::readRegister(int chip, std::uint8_t device, std::uint8_t reg)
{
    return sendIfOpen(buildFrame(code::RegisterRead, {zeroBased(chip), device, reg}));
}

SendResult SwitcherSession::writeRegister(int chip, std::uint8_t device, std::uint8_t reg,
                                          std::uint8_t value)
{
    return sendIfOpen(buildFrame(code::RegisterWrite, {zeroBased(chip), device, reg, value}));
}

SendResult SwitcherSession::reset()
{
    return sendIfOpen(buildFrame(code::Reset, {0x01}));
}

SendResult SwitcherSession::requestStatus()
{
    return resultOf(sendText("bc "));
}

SendResult SwitcherSession::enterDeviceMode(const QByteArray &enter)
{
    const bool sent = sendBytes(enter);
    startWatchdog();
    return resultOf(sent);
}

SendResult SwitcherSession::enterEdidMode(EdidModeHolder who, int input)
{
    if (edidModeHolder_ != EdidModeHolder::Nobody)
        return SendResult::HeldByAnother;
    edidModeHolder_ = who;
    edidModeInput_ = input;
    return enterDeviceMode(enterEdidModeFrame());
}

bool SwitcherSession::leaveEdidMode(EdidModeHolder who)
{
    if (edidModeHolder_ != who || who == EdidModeHolder::Nobody)
        return false;
    edidModeHolder_ = EdidModeHolder::Nobody;
    edidModeInput_ = 0;
    return sendBytes(leaveEdidModeFrame());
}

QString SwitcherSession::edidModeHeldMessage(int input) const
{
    switch (edidModeHolder_) {
    case EdidModeHolder::Nobody:
        break;
    case EdidModeHolder::Window:
        return texts::EdidModeHeldByWindow.arg(input);
    case EdidModeHolder::HandedCommand:
        return texts::EdidModeHeldByCommand.arg(edidModeInput_);
    }
    return {};
}

void SwitcherSession::startWatchdog()
{
    watchdog_->start();
}

void SwitcherSession::stopWatchdog()
{
    if (watchdog_->isActive())
        watchdog_->stop();
}

bool SwitcherSession::watchdogRunning() const
{
    return watchdog_->isActive();
}

void SwitcherSession::takeArrivedBytes()
{
    moveArrivedBytesToRing();
    if (receiveTimer_->isActive() || receivePathIdle())
        return;
    wakeReceiveTickOnBeat();
}

void SwitcherSession::wakeReceiveTickOnBeat()
{
    // Wake on the beat the tick would have kept had it run all along, so frames
    // close exactly when they always did. A tick started at the first byte would
    // beat in step with a sender that paces its bytes in 10 ms steps too, and
    // take each step's bytes a whole tick late.
    const int intoBeat = int(beat_.elapsed() % ReceiveTickMs);
    receiveTimer_->start(ReceiveTickMs - intoBeat);
}

void SwitcherSession::moveArrivedBytesToRing()
{
    // Take only what the ring can hold; the rest waits in the port until the
    // next tick has made room, so nothing is dropped.
    RxRing &ring = assembler_.ring();
    const QByteArray bytes = link_.read(ring.freeSpace());
    ring.put(reinterpret_cast<const std::uint8_t *>(bytes.constData()), int(bytes.size()));
}

bool SwitcherSession::receivePathIdle() const
{
    return assembler_.frameLength() == 0 && assembler_.ring().count() == 0 &&
           link_.bytesAvailable() == 0;
}

bool SwitcherSession::receiveTickRunning() const
{
    return receiveTimer_->isActive();
}

void SwitcherSession::recordArrivalsWhileBusy()
{
    const int fd = link_.descriptor();
    if (fd >= 0 && !recorder_)
        recorder_ = std::make_unique<ArrivalRecorder>(fd, beat_);
}

void SwitcherSession::takeRecordedArrivals()
{
    if (!recorder_)
        return;
    const std::vector<TimedBytes> arrivals = recorder_->stop();
    recorder_.reset();
    replayArrivals(
        assembler_, arrivals, beat_.elapsed(), ReceiveTickMs,
        [this](const RxFrameBuffer &frame, int length) { dispatchClosedFrame(frame, length); },
        [this](const std::uint8_t *bytes, int length, DropReason reason) {
            dropped(bytes, length, reason);
        });
    // A frame still open closes on the live tick; later bytes wake it as usual.
    if (!receiveTimer_->isActive() && !receivePathIdle())
        wakeReceiveTickOnBeat();
}

void SwitcherSession::dispatchClosedFrame(const RxFrameBuffer &frame, int length)
{
    // Replies that arrived together close as one frame: each is acted on, in order.
    const auto frames = splitWholeFrames(QByteArrayView(frame.data(), length));
    if (frames.size() < 2) {
        dispatch(frame, length);
        return;
    }
    for (const QByteArrayView one : frames) {
        RxFrameBuffer single{};
        std::copy(one.begin(), one.end(), single.begin());
        dispatch(single, int(one.size()));
    }
}

void SwitcherSession::dispatch(const RxFrameBuffer &frame, int length)
{
    // Logged before its effects, so a request the reply sets off follows it.
    const QByteArrayView bytes(frame.data(), length);
    const std::optional<Reply> reply = decodeReply(frame, length);
    if (!reply) {
        traffic_.recordDropped(bytes, DropReason::NotAFrame);
        return;
    }
    traffic_.recordReceived(bytes);
    dispatching_ = true;
    actOn(*reply);
    emit frameReceived(bytes.toByteArray());
    dispatching_ = false;
}

void SwitcherSession::actOn(const Reply &reply)
{
    switch (reply.kind) {
    case Reply::Kind::Routed:
    case Reply::Kind::FullStatus:
        for (int k = 0; k < 8; ++k)
            if (const int input = reply.inputOfOutput[std::size_t(k)])
                emit routingReported(k + 1, input);
        if (reply.kind == Reply::Kind::FullStatus)
            stopWatchdog(); // the answer to the connection check
        break;
    case Reply::Kind::EdidModeAck:
        stopWatchdog();
        break;
    case Reply::Kind::EdidData:
        edid_->readData(reply.edidValues);
        break;
    case Reply::Kind::EdidReadFailed:
        edid_->readFailed();
        break;
    case Reply::Kind::EdidWriteAck:
        edid_->writeAcknowledged();
        break;
    case Reply::Kind::RegisterValue:
        emit registerValue(reply.registerValue);
        break;
    case Reply::Kind::Other:
        break;
    }
}

void SwitcherSession::dropped(const std::uint8_t *bytes, int length, DropReason reason)
{
    traffic_.recordDropped(QByteArrayView(bytes, length), reason);
}

void SwitcherSession::receiveTick()
{
    if (receiveTimer_->interval() != ReceiveTickMs)
        receiveTimer_->setInterval(ReceiveTickMs); // back on the beat after waking
    // A message box opened from a reply runs a nested event loop; bytes keep
    // collecting, but frames wait until the one before has been acted on.
    if (dispatching_)
        return;
    const auto dispatchFrame = [this](const RxFrameBuffer &frame, int length) {
        dispatchClosedFrame(frame, length);
    };
    const auto drop = [this](const std::uint8_t *bytes, int length, DropReason reason) {
        dropped(bytes, length, reason);
    };
    moveArrivedBytesToRing();
    assembler_.tick(dispatchFrame, drop);
    // Bytes still waiting in the port arrived before this tick as well: move
    // them now (a bounded amount) so a flood drains quickly. Each extra round
    // moves bytes, so it can never close a frame early.
    for (int round = 0; round < ExtraDrainRounds && link_.bytesAvailable() > 0; ++round) {
        moveArrivedBytesToRing();
        assembler_.tick(dispatchFrame, drop);
    }
    // Nothing open and nothing waiting: sleep until the next byte arrives.
    if (receivePathIdle())
        receiveTimer_->stop();
}

} // namespace ridadu
