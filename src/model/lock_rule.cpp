#include "model/lock_rule.h"

namespace ridadu {

LockVerdict routeUnderLocks(std::uint8_t outputs, bool all, std::uint8_t lockedOutputs, bool force)
{
    const auto lockedNamed = std::uint8_t(outputs & lockedOutputs);
    if (force || lockedNamed == 0)
        return {false, outputs, 0};
    const auto unlocked = std::uint8_t(outputs & ~lockedOutputs);
    // Every output asked for is locked: an empty route would be no route at all.
    if (all && unlocked != 0)
        return {false, unlocked, lockedNamed};
    return {true, 0, lockedNamed};
}

LockVerdict recallUnderLocks(std::optional<std::uint8_t> changes, std::uint8_t lockedOutputs,
                             bool force)
{
    const auto inTheWay = std::uint8_t(changes.value_or(0xFF) & lockedOutputs);
    if (force || inTheWay == 0)
        return {false, 0, 0};
    return {true, 0, inTheWay};
}

} // namespace ridadu
