/*
 * Validity checks over the fixed 256-byte image, each a pure function of the array. Block sums add
 * the bytes as unsigned values and reduce modulo 256. failingChecksumBlocks is the basis of
 * hasEdidChecksum, and judgeEdid tests the header before any sums.
 */
#include "model/edid_image.h"

#include <algorithm>
#include <numeric>

namespace ridadu {

namespace {
constexpr std::array<std::uint8_t, 8> Header{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

unsigned blockSum(const EdidImage &image, int block, int count)
{
    const auto first = image.begin() + block * EdidBlockSize;
    // At most 128 bytes of up to 255 sum to 32640, well within unsigned; the 0u start keeps the
    // sum unsigned.
    return std::accumulate(first, first + count, 0u) % 256;
}
} // namespace

bool hasEdidHeader(const EdidImage &image)
{
    return std::equal(Header.begin(), Header.end(), image.begin());
}

int failingChecksumBlocks(const EdidImage &image)
{
    int failing = 0;
    // EdidSize / EdidBlockSize is 2, so only bits 0 and 1 can be set.
    for (int block = 0; block < EdidSize / EdidBlockSize; ++block)
        if (blockSum(image, block, EdidBlockSize) != 0)
            failing |= 1 << block;
    return failing;
}

bool secondBlockEmpty(const EdidImage &image)
{
    // The checksum byte counts too, so a second block holding only a nonzero checksum is not
    // empty.
    return std::all_of(image.begin() + EdidBlockSize, image.end(),
                       [](std::uint8_t b) { return b == 0; });
}

bool hasEdidChecksum(const EdidImage &image)
{
    return failingChecksumBlocks(image) == 0;
}

std::uint8_t correctChecksum(const EdidImage &image, int block)
{
    // Sums the first 127 bytes. If they sum to 0x1234, then 0x34 remains and 256 - 0x34 gives
    // 0xCC. A remainder of 0 gives 256 % 256 = 0.
    return std::uint8_t((256 - blockSum(image, block, EdidBlockSize - 1)) % 256);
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
