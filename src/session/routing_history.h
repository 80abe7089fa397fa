#pragma once
// What the switcher reported each output takes, and the last changes of that
// routing, for Undo and Redo. A change is what one reply frame reported moving,
// whoever asked for it (a click, a Take, All:, Recall:, another client) or
// nobody (the front panel); the first report after connecting only tells where
// things stand. Undo routes a change's outputs back and keeps it for Redo.

#include "model/routing_change.h"
#include "session/route_batch.h"
#include "session/switcher_session.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

namespace ridadu {

class RoutingHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxChanges = 20;

    explicit RoutingHistory(SwitcherSession &session, QObject *parent = nullptr);

    // The change Undo would take back, and the one Redo would make again.
    const RoutingChange *nextUndo() const { return undo_.empty() ? nullptr : &undo_.back(); }
    const RoutingChange *nextRedo() const { return redo_.empty() ? nullptr : &redo_.back(); }

    // Routes that Undo, Redo and Take send, one input after the other.
    RouteBatch &routes() { return routes_; }

    // The replies about these outputs make one change, until each has reported
    // (the frames of one Take).
    void collectAsOneChange(std::uint8_t outputs);

    struct Step {
        SendResult result = SendResult::Sent; // PortClosed: nothing changed
        std::uint8_t routed = 0;              // 0 with Sent: there was nothing to send
        std::uint8_t leftLocked = 0;          // outputs of the change left in place
    };
    // Routes the last change's unlocked outputs back to their inputs before it;
    // that part of the change waits for Redo, the locked part is forgotten.
    // When every output of it is locked, nothing is sent and nothing changes.
    Step undo(std::uint8_t lockedOutputs);
    // Makes the last undone change again, under the same rule.
    Step redo(std::uint8_t lockedOutputs);

signals:
    // nextUndo() or nextRedo() may have changed.
    void changed();

private:
    void takeReport(int output, int input);
    void closeFrame();
    void forgetRouting();
    Step replay(std::deque<RoutingChange> &from, std::deque<RoutingChange> &to, bool back,
                std::uint8_t lockedOutputs);
    static void keep(std::deque<RoutingChange> &stack, const RoutingChange &change);

    SwitcherSession &session_;
    RouteBatch routes_;
    InputPerOutput known_{}; // 0: not reported since connecting
    // What Undo and Redo asked of each output, oldest first, not yet reported.
    std::array<std::vector<int>, 8> expected_;
    RoutingChange pending_; // the frame being acted on
    std::uint8_t reportedInFrame_ = 0;
    std::uint8_t collecting_ = 0;
    std::deque<RoutingChange> undo_;
    std::deque<RoutingChange> redo_;
};

} // namespace ridadu
