#include "control/command_runner.h"

#include "control/gridless_edid_view.h"
#include "core/frame_format.h"
#include "core/texts.h"
#include "model/edid_grid.h"
#include "model/edid_summary.h"
#include "session/edid_transfer.h"
#include "session/route_check.h"
#include "session/switcher_session.h"

namespace ridadu {

namespace {
// How long the EDID transfer waits for each acknowledge, as the EDID window does.
constexpr int EdidAckTimeOutMs = 2000;
// How long to wait for the acknowledge of leaving EDID mode.
constexpr int LeaveAckMs = 500;

std::uint8_t codeOf(const QByteArray &frame)
{
    return frame.size() > 2 ? std::uint8_t(frame[2]) : 0;
}

// The most telling of the two texts the window shows for it.
QString checkText(const std::optional<EdidCheckFailure> &failure)
{
    if (!failure)
        return QStringLiteral("EDID OK");
    return failure->verdict == EdidVerdict::ChecksumError ? failure->status : failure->message;
}
} // namespace

CommandRunner::CommandRunner(SwitcherSession &session, QObject *parent)
    : QObject(parent), session_(session)
{
    silence_.setSingleShot(true);
    connect(&silence_, &QTimer::timeout, this, [this] {
        if (leaving_) {
            complete(); // the result stands without the acknowledge
            return;
        }
        if (command_.verb == ControlVerb::Route && (askingRouting_ || routeReported())) {
            finishRoute(); // routed; without the status only the report is shorter
            return;
        }
        finish(exitcode::NoAnswer,
               QStringLiteral("no answer from the switcher within %1 ms").arg(command_.timeoutMs));
    });
}

CommandRunner::~CommandRunner()
{
    if (edidView_)
        session_.edid().windowClosed(edidView_.get());
    if (inEdidMode_) // gone mid-transfer: the mode must not stay held by nobody
        session_.leaveEdidMode(EdidModeHolder::HandedCommand);
}

void CommandRunner::start(const ControlCommand &command)
{
    command_ = command;
    result_ = {};
    running_ = true;
    askingRouting_ = false;
    if (!session_.isOpen()) {
        finish(exitcode::PortUnavailable, QStringLiteral("the port is not open"));
        return;
    }
    connections_ << connect(&session_, &SwitcherSession::frameReceived, this,
                            &CommandRunner::onFrame);
    connections_ << connect(&session_, &SwitcherSession::routingReported, this,
                            [this](int output, int input) { result_.routing[output] = input; });
    connections_ << connect(&session_, &SwitcherSession::registerValue, this, [this](int value) {
        result_.registerValue = value;
        if (command_.verb == ControlVerb::RegisterRead)
            finish(exitcode::Success);
    });
    connections_ << connect(
        &session_, &SwitcherSession::connectionLost, this, [this](const QString &reason) {
            finish(exitcode::PortUnavailable, QStringLiteral("connection lost: %1").arg(reason));
        });
    silence_.start(command_.timeoutMs);
    send();
}

void CommandRunner::send()
{
    const ControlCommand &c = command_;
    SendResult sent = SendResult::Sent;
    switch (c.verb) {
    case ControlVerb::Status:
        sent = session_.checkConnection(true); // shown in a window as Connect shows it
        break;
    case ControlVerb::Route:
        sent = session_.routeToOutputs(c.input, c.outputs);
        break;
    case ControlVerb::Recall:
        sent = session_.recallPreset(c.preset);
        break;
    case ControlVerb::Save:
        sent = session_.savePreset(c.preset);
        break;
    case ControlVerb::RegisterRead:
        sent = session_.readRegister(c.chip, c.device, c.reg);
        break;
    case ControlVerb::RegisterWrite:
        sent = session_.writeRegister(c.chip, c.device, c.reg, c.value);
        break;
    case ControlVerb::Reset:
        sent = session_.reset();
        break;
    case ControlVerb::Send:
        sent = session_.sendBytes(c.bytes) ? SendResult::Sent : SendResult::WriteFailed;
        break;
    case ControlVerb::Monitor:
        finish(exitcode::Usage, QStringLiteral("monitor is a stream, not a command"));
        return;
    case ControlVerb::EdidRead:
    case ControlVerb::EdidWrite:
        // Refused at once rather than queued: the window holds the mode for as
        // long as the user keeps it open, and a script had better know now.
        sent = session_.enterEdidMode(EdidModeHolder::HandedCommand, c.input);
        if (sent == SendResult::HeldByAnother) {
            finish(exitcode::Refused, session_.edidModeHeldMessage(c.input));
            return;
        }
        inEdidMode_ = true;
        break;
    }
    if (sent != SendResult::Sent) {
        finish(exitcode::PortUnavailable, texts::OpenPortFail);
        return;
    }
    switch (c.verb) {
    case ControlVerb::Save:
    case ControlVerb::RegisterWrite:
    case ControlVerb::Reset:
        // Done once sent: the switcher never answers these. A program that
        // closes the port right after waits for the bytes to leave itself.
        finish(exitcode::Success);
        break;
    default:
        break;
    }
}

void CommandRunner::onFrame(const QByteArray &frame)
{
    if (!running_)
        return;
    const std::uint8_t code = codeOf(frame);
    if (leaving_) {
        if (code == code::EdidMode)
            complete();
        return;
    }
    // A deadline from the moment the command went out: frames that do not
    // answer it (a chatty peer) must not keep a script waiting for ever.
    switch (command_.verb) {
    case ControlVerb::Status:
    case ControlVerb::Recall:
        if (code == code::FullStatus)
            finish(exitcode::Success);
        break;
    case ControlVerb::Route:
        if (askingRouting_) {
            if (code == code::FullStatus)
                finishRoute();
            break;
        }
        // The echo of this very route (its input), or a full status, is the
        // switcher's word; an echo of another input may be anyone's change.
        if (code == code::FullStatus ||
            (code == code::Route && frame.size() > 4 &&
             std::uint8_t(frame[4]) + 1 == command_.input) ||
            (code == code::Route && routeMisses(wantedRouting(), result_.routing).isEmpty())) {
            if (command_.leftAlone != 0 && code != code::FullStatus)
                askWhereLeftOutputsStayed();
            else
                finishRoute();
        }
        break;
    case ControlVerb::Send:
        result_.frames << frame;
        break;
    case ControlVerb::EdidRead:
    case ControlVerb::EdidWrite:
        if (code == code::EdidMode && !edidView_)
            startEdid();
        break;
    default:
        break;
    }
}

std::map<int, int> CommandRunner::wantedRouting() const
{
    std::map<int, int> wanted;
    for (int k = 0; k < 8; ++k)
        if (command_.outputs & (1u << k))
            wanted[k + 1] = command_.input;
    return wanted;
}

bool CommandRunner::routeReported() const
{
    for (const auto &[output, input] : wantedRouting())
        if (result_.routing.count(output))
            return true;
    return false;
}

void CommandRunner::finishRoute()
{
    const QList<RouteMiss> misses = routeMisses(wantedRouting(), result_.routing);
    for (const RouteMiss &m : misses)
        result_.notTaken[m.output] = m.reported;
    if (misses.isEmpty())
        finish(exitcode::Success);
    else
        finish(exitcode::Refused, routeMissText(misses));
}

void CommandRunner::askWhereLeftOutputsStayed()
{
    // The route's answer names only the outputs it moved.
    askingRouting_ = true;
    silence_.start(command_.timeoutMs);
    if (session_.checkConnection(true) != SendResult::Sent)
        finishRoute(); // routed all the same
}

void CommandRunner::startEdid()
{
    // From here each step of the transfer waits for its own acknowledge.
    silence_.stop();
    EdidTransfer &transfer = session_.edid();
    edidView_ = std::make_unique<GridlessEdidView>(EdidAckTimeOutMs);
    connect(edidView_.get(), &GridlessEdidView::timedOut, this,
            [this] { finish(exitcode::NoAnswer, texts::TimeOut); });
    connections_ << connect(&transfer, &EdidTransfer::ended, this, &CommandRunner::onEdidEnded);
    connections_ << connect(&transfer, &EdidTransfer::message, this,
                            [this](const QString &text, const QString &) {
                                finish(exitcode::Refused, text.trimmed());
                            });
    transfer.windowOpened(edidView_.get());
    transfer.selectInput(command_.input - 1);
    if (command_.verb == ControlVerb::EdidRead) {
        transfer.startRead();
        return;
    }
    EdidImage image{};
    std::copy(command_.bytes.begin(), command_.bytes.begin() + EdidSize, image.begin());
    edidView_->setGridText(fileLoadLayout(image));
    result_.check = checkText(edidCheckFailure(image));
    transfer.setVerifyAfterDownload(command_.verify);
    transfer.startDownload();
}

void CommandRunner::onEdidEnded(const EdidTransferEnd &end)
{
    if (!running_)
        return;
    const bool writing = command_.verb == ControlVerb::EdidWrite;
    switch (end.outcome) {
    case EdidOutcome::ReadOk:
        if (command_.verb == ControlVerb::EdidRead)
            finishRead();
        break;
    case EdidOutcome::WriteOk:
        if (writing && !command_.verify)
            finish(exitcode::Success);
        break;
    case EdidOutcome::Verified:
        if (writing) {
            result_.check = end.status;
            finish(exitcode::Success);
        }
        break;
    case EdidOutcome::VerifyFailed:
        if (writing) {
            result_.check = end.status;
            finish(exitcode::Refused, end.status);
        }
        break;
    case EdidOutcome::TimedOut:
    case EdidOutcome::Refused:
    case EdidOutcome::StoppedPartway:
        break; // the transfer's message that follows, or the view's time-out, ends the command
    }
}

void CommandRunner::finishRead()
{
    int cursor = 1;
    const EdidImage image = parseGrid(edidView_->gridText(), cursor);
    result_.edid = QByteArray(reinterpret_cast<const char *>(image.data()), EdidSize);
    const auto failure = edidCheckFailure(image);
    result_.check = checkText(failure);
    finish(failure ? exitcode::Refused : exitcode::Success, failure ? result_.check : QString());
}

void CommandRunner::finish(int exitCode, const QString &error)
{
    if (!running_ || leaving_)
        return;
    silence_.stop();
    if (edidView_) {
        session_.edid().windowClosed(edidView_.get());
        edidView_.release()->deleteLater();
    }
    result_.exitCode = exitCode;
    result_.error = error;
    if (command_.verb == ControlVerb::Send && exitCode == exitcode::NoAnswer) {
        // Send waits out its time-out by design: what came in is the answer.
        result_.exitCode = exitcode::Success;
        result_.error.clear();
    }
    if (inEdidMode_) {
        // Done once the switcher has left EDID mode: its acknowledge must not
        // run into the reply to whatever is sent next.
        inEdidMode_ = false;
        leaving_ = true;
        session_.leaveEdidMode(EdidModeHolder::HandedCommand);
        silence_.start(LeaveAckMs);
        return;
    }
    complete();
}

void CommandRunner::complete()
{
    running_ = false;
    leaving_ = false;
    silence_.stop();
    for (const auto &c : connections_)
        disconnect(c);
    connections_.clear();
    emit finished(result_);
}

} // namespace ridadu
