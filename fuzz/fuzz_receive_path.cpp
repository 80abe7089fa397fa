// The receive path as a whole: deliveries of bytes and the ticks between them
// go through the ring, the frame assembler and the reply decoder.
// Input: records; a record byte of 0xF0..0xFF is that many minus 0xEF ticks,
// any other byte n is followed by a delivery of (n % 64) bytes.

#include "core/frame_format.h"
#include "core/hex_text.h"
#include "session/reply_decoder.h"

#include <cstdint>
#include <cstdlib>

using namespace ridadu;

namespace {
void check(const RxFrameBuffer &frame, int length)
{
    const std::optional<Reply> reply = decodeReply(frame, length);
    if (!reply)
        return;
    for (const int input : reply->inputOfOutput)
        if (input < 0 || input > 256)
            std::abort();
    if (reply->registerValue < 0 || reply->registerValue > 0xFF)
        std::abort();
    const QString text = hexText(frame.data(), length);
    if (text.size() % 3 != 0 || text.size() < 15 || text.size() > 48 * 3)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FrameAssembler assembler;
    auto dispatch = [&](const RxFrameBuffer &frame, int length) {
        if (length < 5 || length > 48)
            std::abort();
        check(frame, length);
    };
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t n = data[i++];
        if (n >= 0xF0) {
            for (int t = 0; t < n - 0xEF; ++t)
                assembler.tick(dispatch);
            continue;
        }
        const std::size_t count = std::min<std::size_t>(n % 64, size - i);
        const int before = assembler.ring().count();
        const int stored = assembler.ring().put(data + i, int(count));
        if (stored < 0 || before + stored > RxRing::Capacity ||
            assembler.ring().count() != before + stored)
            std::abort();
        i += count;
    }
    for (int t = 0; t < 4; ++t)
        assembler.tick(dispatch);
    if (assembler.frameLength() != 0 || assembler.ring().count() != 0)
        std::abort();
    return 0;
}
