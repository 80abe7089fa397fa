/*
 * Builds undoable changes from the session's routing reports. takeReport notes each output's
 * unasked move into pending_. On frameReceived, closeFrame pushes pending_ onto the undo stack
 * once the frame, or a collected Take, is complete. Moves that Undo or Redo asked for are
 * recognised through expected_ and not recorded again. replay sends a stored change through
 * RouteBatch, leaving out locked outputs, and moves it to the other stack. A new connection
 * forgets what is known and pending, but the stacks stay.
 */
#include "session/routing_history.h"

#include "model/lock_rule.h"

#include <algorithm>

namespace ridadu {

namespace {
std::uint8_t bit(int k)
{
    return std::uint8_t(1u << k);
}
} // namespace

RoutingHistory::RoutingHistory(SwitcherSession &session, QObject *parent)
    : QObject(parent), session_(session), routes_(session)
{
    connect(&session, &SwitcherSession::routingReported, this, &RoutingHistory::takeReport);
    connect(&session, &SwitcherSession::frameReceived, this, &RoutingHistory::closeFrame);
    // What changed while the line was down is nobody's change to undo.
    connect(&session, &SwitcherSession::connected, this, &RoutingHistory::forgetRouting);
}

void RoutingHistory::collectAsOneChange(std::uint8_t outputs)
{
    collecting_ = outputs;
}

void RoutingHistory::forgetRouting()
{
    known_ = {};
    expected_ = {};
    pending_ = {};
    reportedInFrame_ = 0;
    collecting_ = 0;
}

void RoutingHistory::takeReport(int output, int input)
{
    if (output < 1 || output > 8)
        return;
    const auto k = std::size_t(output - 1);
    reportedInFrame_ |= bit(output - 1);
    // Answers come in the order asked; one that was never asked for ends the wait.
    std::vector<int> &waiting = expected_[k];
    // The wait is cut through the matching input, or cleared when the input was never asked for:
    // with {2, 5}, a report of 2 leaves {5} and a report of 7 leaves {}.
    const auto ours = std::find(waiting.begin(), waiting.end(), input);
    const bool asked = ours != waiting.end();
    waiting.erase(waiting.begin(), asked ? ours + 1 : waiting.end());
    if (input < 1 || input > 8) { // nothing a route could bring back
        known_[k] = 0;
        return;
    }
    // Only moves nobody here asked for, made from a known input, join the change; the first report
    // after connecting only sets known_.
    if (!asked && known_[k] != 0 && known_[k] != input) {
        // before keeps the input the output left first in this frame, while after follows its
        // latest report.
        if (pending_.after[k] == 0)
            pending_.before[k] = known_[k];
        pending_.after[k] = input;
        if (pending_.after[k] == pending_.before[k])
            pending_.before[k] = pending_.after[k] = 0; // moved and back within one frame
    }
    known_[k] = input;
}

void RoutingHistory::closeFrame()
{
    const std::uint8_t reported = reportedInFrame_;
    if (reported == 0)
        return;
    reportedInFrame_ = 0;
    // While a Take is collected, each frame clears the bits it reported. The change closes when
    // every collected output has reported, or when a frame reports none of them.
    if (collecting_) {
        const bool partOfIt = reported & collecting_;
        collecting_ &= std::uint8_t(~reported);
        if (partOfIt && collecting_)
            return; // more of it to come
        collecting_ = 0;
    }
    if (pending_.isEmpty())
        return;
    keep(undo_, pending_);
    pending_ = {};
    // A new change leaves nothing to redo.
    redo_.clear();
    emit changed();
}

void RoutingHistory::keep(std::deque<RoutingChange> &stack, const RoutingChange &change)
{
    stack.push_back(change);
    // Beyond MaxChanges the oldest change goes first.
    while (stack.size() > std::size_t(MaxChanges))
        stack.pop_front();
}

RoutingHistory::Step RoutingHistory::undo(std::uint8_t lockedOutputs)
{
    return replay(undo_, redo_, true, lockedOutputs);
}

RoutingHistory::Step RoutingHistory::redo(std::uint8_t lockedOutputs)
{
    return replay(redo_, undo_, false, lockedOutputs);
}

RoutingHistory::Step RoutingHistory::replay(std::deque<RoutingChange> &from,
                                            std::deque<RoutingChange> &to, bool back,
                                            std::uint8_t lockedOutputs)
{
    if (from.empty())
        return {};
    const RoutingChange change = from.back();
    // Like All:, the locked outputs are left out rather than the whole refused.
    const LockVerdict verdict = routeUnderLocks(change.outputs(), true, lockedOutputs, false);
    // A change is refused only when all of its outputs are locked: nothing is sent, both stacks
    // stay, and the locked outputs are returned.
    if (verdict.refused)
        return {SendResult::Sent, 0, verdict.locked};
    if (!session_.isOpen())
        return {SendResult::PortClosed, 0, 0};
    const InputPerOutput &target = back ? change.before : change.after;
    // Each output about to be sent waits for its target input, so the report it brings is not
    // taken for a new change.
    for (int k = 0; k < 8; ++k)
        if (verdict.send & bit(k)) {
            std::vector<int> &waiting = expected_[std::size_t(k)];
            waiting.push_back(target[std::size_t(k)]);
            if (waiting.size() > std::size_t(2 * MaxChanges)) // a switcher that never answers
                waiting.erase(waiting.begin());
        }
    from.pop_back();
    // Only the sent outputs move to the other stack; the locked part is dropped.
    keep(to, change.only(verdict.send));
    // The stacks have already moved, whatever the send returns.
    const SendResult result = routes_.send(target, verdict.send);
    emit changed();
    return {result, verdict.send, verdict.locked};
}

} // namespace ridadu
