#include "model/edid_image.h"

#include <algorithm>
#include <numeric>

namespace ridadu {

namespace {
constexpr std::array<std::uint8_t, 8> Header{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
} // namespace

bool hasEdidHeader(const EdidImage &image)
{
    return std::equal(Header.begin(), Header.end(), image.begin());
}

bool hasEdidChecksum(const EdidImage &image)
{
    return std::accumulate(image.begin(), image.end(), 0u) % 256 == 0;
}

EdidVerdict judgeEdid(const EdidImage &image)
{
    if (!hasEdidHeader(image))
        return EdidVerdict::FormatError;
    if (!hasEdidChecksum(image))
        return EdidVerdict::ChecksumError;
    return EdidVerdict::Valid;
}

} // namespace ridadu
