#pragma once
// dispatchReply: the one place that acts on what the switcher sends. It accepts a
// closed frame that opens with 7B 7B and closes with 7D 7D, acts on its reply
// code through a ReplyTarget, and then hands on every accepted frame.

#include "core/frame_assembler.h"

#include <QByteArray>

namespace ridadu {

class ReplyTarget {
public:
    virtual ~ReplyTarget() = default;
    // Output (1..8) is fed by input (1..256, as the frame says).
    virtual void routed(int output, int input) = 0;
    virtual void stopWatchdog() = 0;
    // The accepted frame's bytes, after its effects.
    virtual void frameAccepted(const QByteArray &frame) = 0;
    virtual void registerValueRead(int) {}
    // EDID replies; the frame is read in place at fixed offsets.
    virtual void edidReadData(const RxFrameBuffer &) {}
    virtual void edidReadFailed() {}
    virtual void edidWriteAcknowledged() {}
};

void dispatchReply(const RxFrameBuffer &frame, int length, ReplyTarget &target);

} // namespace ridadu
