#pragma once
// Closes reply frames out of the byte stream by silence: the 10 ms tick moves
// every waiting byte into RxFrame, and the third tick without a new byte closes
// the frame. Frames of 5 bytes or more go to the dispatch callback, which reads
// them in place (it may look past the frame's end at bytes left from earlier ones).

#include "core/rx_ring.h"

#include <array>
#include <cstdint>

namespace ridadu {

using RxFrameBuffer = std::array<std::uint8_t, 51>;

class FrameAssembler {
public:
    static constexpr int FrameWrap = 49;
    static constexpr int MinDispatchLength = 5;

    RxRing &ring() { return ring_; }
    const RxRing &ring() const { return ring_; }
    const RxFrameBuffer &RxFrame() const { return frame_; }
    int CmdLength() const { return cmdLength_; }
    int IdleTicks() const { return idleTicks_; }

    // Clears the ring; the frame buffer keeps what it holds, as it always has.
    void InitRxBuf() { ring_.InitRxBuf(); }

    // One receive-timer tick. Dispatch is any callable taking
    // (const RxFrameBuffer &, int length).
    template <typename Dispatch> void tick(Dispatch &&dispatch)
    {
        while (ring_.RxDataCount() > 0) {
            idleTicks_ = 0;
            CmdTask();
        }
        if (idleTicks_ > 2) {
            idleTicks_ = 0;
            if (cmdLength_ >= MinDispatchLength)
                dispatch(frame_, int(cmdLength_));
            cmdLength_ = 0;
        }
        if (cmdLength_ > 0)
            ++idleTicks_;
    }

    void CmdTask()
    {
        frame_[cmdLength_] = ring_.GetRxByte();
        if (++cmdLength_ == FrameWrap)
            cmdLength_ = 0;
    }

private:
    RxRing ring_;
    RxFrameBuffer frame_{};
    std::uint8_t cmdLength_ = 0;
    std::uint8_t idleTicks_ = 0;
};

} // namespace ridadu
