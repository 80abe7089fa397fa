#pragma once
// ACKProcess: the one place that acts on what the switcher sends. It accepts a
// closed frame that opens with 7B 7B and closes with 7D 7D, acts on its reply
// code through a ReplyTarget, and shows every accepted frame as hex text.

#include "core/frame_assembler.h"

#include <QString>

namespace ridadu {

class ReplyTarget {
public:
    virtual ~ReplyTarget() = default;
    // Row of output ledport (1..8) shows input ss (1..256; above 8 shows input 1).
    virtual void outled(int ledport, int ss) = 0;
    virtual void stopWatchdog() = 0;
    virtual void appendReceivedText(const QString &text) = 0;
    virtual void showRegisterValue(const QString &) {}
    // EDID replies; the frame is read in place at fixed offsets.
    virtual void edidReadData(const RxFrameBuffer &) {}
    virtual void edidReadFailed() {}
    virtual void edidWriteAcknowledged() {}
};

void ACKProcess(const RxFrameBuffer &frame, int length, ReplyTarget &target);

} // namespace ridadu
