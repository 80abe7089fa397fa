#pragma once
// What a closed frame from the switcher says. A frame is accepted when it opens
// with 7B 7B and closes with 7D 7D; its fields are then read at fixed offsets,
// as the switcher lays them out, so a short frame reads whatever the buffer
// still holds past its end.

#include "core/frame_assembler.h"

#include <array>
#include <cstdint>
#include <optional>

namespace ridadu {

inline constexpr int EdidChunkValues = 16;
using EdidChunk = std::array<std::uint8_t, EdidChunkValues>;

struct Reply {
    enum class Kind : std::uint8_t {
        Routed,         // some outputs now take one input
        FullStatus,     // every output's input; answers the connection check
        EdidModeAck,    // answers a device-mode command
        EdidData,       // 16 values read from an EDID store
        EdidReadFailed, // the switcher could not read the store
        EdidWriteAck,   // one written chunk was taken
        RegisterValue,
        Other, // a code nothing acts on; the frame is only shown
    };
    Kind kind = Kind::Other;
    // Routed, FullStatus: the input (1..256, as the frame says) that feeds
    // output k + 1 at index k; 0 for an output the frame leaves alone.
    std::array<int, 8> inputOfOutput{};
    int registerValue = 0;
    EdidChunk edidValues{};
};

// Nothing for a frame that is not accepted.
std::optional<Reply> decodeReply(const RxFrameBuffer &frame, int length);

} // namespace ridadu
