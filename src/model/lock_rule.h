#pragma once
// The one rule for locked outputs, whichever way a request comes in (the
// window's grid and All:, ridadu-ctl, the Videohub and MQTT faces): a locked
// output keeps its source unless the request is forced; a route to "all"
// leaves the locked outputs out instead of refusing; a recall is refused when
// it would change a locked output, or when nobody knows what it changes and
// any output is locked. Outputs are bit masks: bit k is output k + 1.

#include <cstdint>
#include <optional>

namespace ridadu {

struct LockVerdict {
    bool refused = false;    // nothing is sent
    std::uint8_t send = 0;   // route: the outputs that go out
    std::uint8_t locked = 0; // the locked outputs that refused it, or that all left out
};

// outputs: the ones named; all: the request was for every output.
LockVerdict routeUnderLocks(std::uint8_t outputs, bool all, std::uint8_t lockedOutputs, bool force);

// changes: the outputs the preset would move, when known.
LockVerdict recallUnderLocks(std::optional<std::uint8_t> changes, std::uint8_t lockedOutputs,
                             bool force);

} // namespace ridadu
