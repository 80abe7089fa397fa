#pragma once
// Closes reply frames out of the byte stream by silence: the 10 ms tick moves
// every waiting byte into the frame, and the third tick without a new byte closes
// the frame. Frames of 5 bytes or more go to the dispatch callback, which reads
// them in place (it may look past the frame's end at bytes left from earlier ones).

#include "core/frame_format.h"
#include "core/rx_ring.h"

#include <array>
#include <cstdint>

namespace ridadu {

// A frame that grows to FrameWrapLength bytes starts over at the front, so at
// most the first 49 bytes are ever written (the longest reply is 25). The two
// bytes beyond are never written; they keep the buffer the size the switcher's
// replies were first read into.
inline constexpr int FrameBufferSize = 51;
using RxFrameBuffer = std::array<std::uint8_t, FrameBufferSize>;

class FrameAssembler {
    struct IgnoreDrops {
        void operator()(const std::uint8_t *, int, DropReason) const {}
    };

public:
    static constexpr int FrameWrapLength = 49;
    static constexpr int MinDispatchLength = 5;
    // Quiet ticks after the last byte before the frame closes.
    static constexpr int QuietTicksToClose = 3;

    RxRing &ring() { return ring_; }
    const RxRing &ring() const { return ring_; }
    int frameLength() const { return length_; }
    int quietTicks() const { return quietTicks_; }

    // Clears the ring; the frame buffer keeps what it holds, as it always has.
    void clearRing() { ring_.clear(); }

    // One receive-timer tick. Dispatch is any callable taking
    // (const RxFrameBuffer &, int length); drop, if given, hears of bytes thrown
    // away here (const std::uint8_t *, int length, DropReason).
    template <typename Dispatch> void tick(Dispatch &&dispatch) { tick(dispatch, IgnoreDrops{}); }

    template <typename Dispatch, typename Drop> void tick(Dispatch &&dispatch, Drop &&drop)
    {
        while (ring_.count() > 0) {
            quietTicks_ = 0;
            takeByteIntoFrame(drop);
        }
        if (quietTicks_ >= QuietTicksToClose) {
            quietTicks_ = 0;
            if (length_ >= MinDispatchLength)
                dispatch(frame_, int(length_));
            else
                drop(frame_.data(), int(length_), DropReason::TooShort);
            length_ = 0;
        }
        if (length_ > 0)
            ++quietTicks_;
    }

    template <typename Drop = IgnoreDrops> void takeByteIntoFrame(Drop &&drop = {})
    {
        frame_[length_] = ring_.takeByte();
        if (++length_ == FrameWrapLength) {
            drop(frame_.data(), FrameWrapLength, DropReason::TooLong);
            length_ = 0;
        }
    }

private:
    RxRing ring_;
    RxFrameBuffer frame_{};
    std::uint8_t length_ = 0;
    std::uint8_t quietTicks_ = 0;
};

} // namespace ridadu
