#pragma once
// The 256-byte EDID image and its validity rules: the header, and a checksum
// for each 128-byte block of its own, as displays and sources check them.

#include <array>
#include <cstdint>

namespace ridadu {

inline constexpr int EdidSize = 256;
inline constexpr int EdidBlockSize = 128;
using EdidImage = std::array<std::uint8_t, EdidSize>;

enum class EdidVerdict { Valid, FormatError, ChecksumError };

// Bytes 0..7 are 00 FF FF FF FF FF FF 00.
bool hasEdidHeader(const EdidImage &image);
// Each block's 128 bytes sum to 0 modulo 256.
bool hasEdidChecksum(const EdidImage &image);
// Which blocks fail their sum: bit 0 for block 0, bit 1 for block 1.
int failingChecksumBlocks(const EdidImage &image);
// The value the last byte of block (0 or 1) must hold for the block to sum to 0.
std::uint8_t correctChecksum(const EdidImage &image, int block);
// The second block holds nothing but zeros: a one-block EDID.
bool secondBlockEmpty(const EdidImage &image);
// The header is judged first; the sums only when the header is right.
EdidVerdict judgeEdid(const EdidImage &image);

} // namespace ridadu
