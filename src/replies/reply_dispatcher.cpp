/*
 * Checks a received frame, turns its reply code into ReplyTarget calls, then passes every accepted
 * frame on.
 */
#include "replies/reply_dispatcher.h"

#include "core/frame_format.h"

namespace ridadu {

void dispatchReply(const RxFrameBuffer &frame, int length, ReplyTarget &target)
{
    // The length must fit the buffer before isAcceptedFrame reads that many bytes; a frame shorter
    // than four is dropped with no frameAccepted.
    if (length < 4 || length > int(frame.size()) || !isAcceptedFrame(frame.data(), length))
        return;

    switch (frame[2]) {
    case code::Route:
        // Byte 5 is an output mask and byte 4 a zero-based input: 0x05 with 2 reports outputs 1
        // and 3 on input 3.
        for (int k = 0; k < 8; ++k)
            if (frame[5] & (1u << k))
                target.routed(k + 1, frame[4] + 1);
        break;
    case code::FullStatus:
        for (int k = 0; k < 8; ++k)
            target.routed(k + 1, frame[std::size_t(4 + k)] + 1);
        target.stopWatchdog();
        break;
    case code::EdidMode:
        target.stopWatchdog();
        break;
    case code::EdidRead:
        target.edidReadData(frame);
        break;
    case code::EdidReadFailed:
        target.edidReadFailed();
        break;
    case code::EdidWrite:
        target.edidWriteAcknowledged();
        break;
    case code::RegisterRead:
        target.registerValueRead(frame[7]);
        break;
    default:
        break;
    }

    target.frameAccepted(QByteArray(reinterpret_cast<const char *>(frame.data()), length));
}

} // namespace ridadu
