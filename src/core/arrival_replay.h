#pragma once
// Moves pieces that arrived while no receive tick could run through the
// assembler as its tick would have taken them, had it run on its beat: each
// piece at the first tick after it arrived, and quiet ticks in between, so a
// frame still closes on the same quiet and noise before a reply stays apart.

#include "core/arrival_recorder.h"
#include "core/frame_assembler.h"

#include <algorithm>
#include <optional>

namespace ridadu {

// Ticks fall on multiples of tickMs of the recorder's clock; nowMs is that
// clock now, so the quiet since the last piece counts too.
template <typename Dispatch, typename Drop>
void replayArrivals(FrameAssembler &assembler, const std::vector<TimedBytes> &arrivals,
                    qint64 nowMs, qint64 tickMs, Dispatch &&dispatch, Drop &&drop)
{
    std::optional<qint64> lastTick;
    const auto quietTicksBefore = [&](qint64 time) {
        if (!lastTick)
            return;
        for (qint64 t = *lastTick + tickMs; t < time && assembler.frameLength() > 0; t += tickMs)
            assembler.tick(dispatch, drop);
    };
    std::size_t next = 0;
    while (next < arrivals.size()) {
        const qint64 tickAt = (arrivals[next].atMs / tickMs + 1) * tickMs;
        quietTicksBefore(tickAt);
        QByteArray due;
        for (; next < arrivals.size() && arrivals[next].atMs < tickAt; ++next)
            due += arrivals[next].bytes;
        // In rounds of what the ring holds; each round moves bytes, so none
        // closes a frame early.
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(due.constData());
        qsizetype moved = 0;
        do {
            const int room = std::min<qsizetype>(assembler.ring().freeSpace(), due.size() - moved);
            moved += assembler.ring().put(bytes + moved, room);
            assembler.tick(dispatch, drop);
        } while (moved < due.size());
        lastTick = tickAt;
    }
    quietTicksBefore(nowMs + 1);
}

} // namespace ridadu
