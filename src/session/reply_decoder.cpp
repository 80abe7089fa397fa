/*
 * Turns an accepted switcher frame into a Reply, chosen by the code byte at offset 2, and reads
 * each kind's fields at fixed offsets. A code with no case keeps the kind Other, so the frame is
 * only shown.
 */
#include "session/reply_decoder.h"

#include "core/frame_format.h"

#include <algorithm>

namespace ridadu {

namespace {
// A read reply: 7B 7B 15 len input offset, then the 16 values.
constexpr int EdidDataOffset = 6;
} // namespace

std::optional<Reply> decodeReply(const RxFrameBuffer &frame, int length)
{
    // The length check comes first, so the acceptance test is never handed more bytes than the
    // buffer holds.
    if (length > int(frame.size()) || !isAcceptedFrame(frame.data(), length))
        return std::nullopt;

    Reply reply;
    switch (frame[2]) {
    case code::Route:
        reply.kind = Reply::Kind::Routed;
        // Byte 4 is the zero-based input and byte 5 the output mask: 02 with 05 sets outputs 1 and
        // 3 to input 3, and the rest stay 0.
        for (int k = 0; k < 8; ++k)
            if (frame[5] & (1u << k))
                reply.inputOfOutput[std::size_t(k)] = frame[4] + 1;
        break;
    case code::FullStatus:
        reply.kind = Reply::Kind::FullStatus;
        // A full status carries one zero-based input per output, in bytes 4 to 11.
        for (int k = 0; k < 8; ++k)
            reply.inputOfOutput[std::size_t(k)] = frame[std::size_t(4 + k)] + 1;
        break;
    case code::EdidMode:
        reply.kind = Reply::Kind::EdidModeAck;
        break;
    case code::EdidRead:
        reply.kind = Reply::Kind::EdidData;
        std::copy_n(frame.begin() + EdidDataOffset, EdidChunkValues, reply.edidValues.begin());
        break;
    case code::EdidReadFailed:
        reply.kind = Reply::Kind::EdidReadFailed;
        break;
    case code::EdidWrite:
        reply.kind = Reply::Kind::EdidWriteAck;
        break;
    case code::RegisterRead:
        reply.kind = Reply::Kind::RegisterValue;
        reply.registerValue = frame[7];
        break;
    default:
        break;
    }
    return reply;
}

} // namespace ridadu
