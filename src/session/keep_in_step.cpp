/*
 * Asks the switcher for its routing once the line has been quiet, and reports what changed at the
 * switcher. Each non-note traffic entry and each connection restarts the single-shot quiet timer.
 * When it fires on an open, free line, the connection frame goes out and asked_ is set. Routing
 * reports are gathered per frame and folded into known_ when the frame arrives. Only a full status
 * answering our own ask is compared, and the outputs whose input moved are noted and emitted.
 */
#include "session/keep_in_step.h"

#include "core/frame_format.h"
#include "core/texts_routing.h"
#include "session/edid_transfer.h"
#include "session/switcher_session.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace ridadu {

namespace {
std::uint8_t codeOf(const QByteArray &frame)
{
    // The code is the third byte; frames of two bytes or fewer give 0.
    return frame.size() > 2 ? std::uint8_t(frame[2]) : 0;
}
} // namespace

KeepInStep::KeepInStep(SwitcherSession &session, QObject *parent)
    : QObject(parent), session_(session)
{
    quiet_.setSingleShot(true);
    registerRead_.setSingleShot(true);
    registerRead_.setInterval(RegisterReplyMs);
    connect(&quiet_, &QTimer::timeout, this, &KeepInStep::askIfFree);
    connect(&session_, &SwitcherSession::bytesSent, this, &KeepInStep::onSent);
    connect(&session_, &SwitcherSession::routingReported, this,
            [this](int output, int input) { inThisFrame_[output] = input; });
    connect(&session_, &SwitcherSession::frameReceived, this, &KeepInStep::onFrame);
    // A register value ends the register-read wait early; otherwise the wait lapses after
    // RegisterReplyMs.
    connect(&session_, &SwitcherSession::registerValue, &registerRead_, &QTimer::stop);
    connect(&session_.traffic(), &TrafficLog::recorded, this, [this](const TrafficEntry &entry) {
        if (entry.direction != TrafficDirection::Note)
            lineActive();
    });
    connect(&session_, &SwitcherSession::connected, this, &KeepInStep::lineActive);
    connect(&session_, &SwitcherSession::closed, this, [this] {
        quiet_.stop();
        asked_ = false;
    });
}

void KeepInStep::setIntervalSeconds(int seconds)
{
    intervalSeconds_ = std::clamp(seconds, 0, MaxIntervalSeconds);
    if (intervalSeconds_ == 0)
        quiet_.stop();
    else
        lineActive();
}

void KeepInStep::lineActive()
{
    if (intervalSeconds_ > 0)
        quiet_.start(intervalSeconds_ * 1000);
}

bool KeepInStep::lineBusy() const
{
    return paused_ || session_.watchdogRunning() || registerRead_.isActive() ||
           session_.edidModeHolder() != EdidModeHolder::Nobody || session_.edid().readRunning();
}

void KeepInStep::askIfFree()
{
    if (!session_.isOpen())
        return;
    if (lineBusy()) {
        lineActive(); // look again after another quiet interval
        return;
    }
    // onSent clears asked_ as the frame goes out, so the result is assigned only afterwards; a
    // failed send tries again after another interval.
    asked_ = session_.sendBytes(connectFrame());
    if (!asked_)
        lineActive();
}

void KeepInStep::onSent(const QByteArray &bytes)
{
    asked_ = false; // set again just after our own ask goes out
    if (codeOf(bytes) == code::RegisterRead && bytes.startsWith("\x7B\x7B"))
        registerRead_.start();
}

void KeepInStep::onFrame(const QByteArray &frame)
{
    const std::map<int, int> reported = std::exchange(inThisFrame_, {});
    // Any other frame, or a full status this class did not ask for, only updates known_.
    if (codeOf(frame) != code::FullStatus || !asked_) {
        for (const auto &[output, input] : reported)
            known_[std::size_t(output - 1)] = input;
        return;
    }
    asked_ = false;
    std::map<int, int> changed;
    QStringList moves;
    for (const auto &[output, input] : reported) {
        int &known = known_[std::size_t(output - 1)];
        // An output with no known input yet (0) is learned, not reported. For example, known 3 and
        // reported 5 gives changed[output] = 5.
        if (known != 0 && known != input) {
            changed[output] = input;
            moves << texts::InputToOutput.arg(input).arg(output);
        }
        known = input;
    }
    if (changed.empty())
        return;
    session_.traffic().recordNote(texts::ChangedAtSwitcher.arg(moves.join(QStringLiteral(", "))));
    emit changedAtSwitcher(changed);
}

} // namespace ridadu
