#pragma once
// The 256-byte EDID image and its two validity rules. The window never treats
// the two 128-byte blocks separately: one header, one sum over all 256 bytes.

#include <array>
#include <cstdint>

namespace ridadu {

inline constexpr int EdidSize = 256;
using EdidImage = std::array<std::uint8_t, EdidSize>;

enum class EdidVerdict { Valid, FormatError, ChecksumError };

// Bytes 0..7 are 00 FF FF FF FF FF FF 00.
bool hasEdidHeader(const EdidImage &image);
// The sum of all 256 bytes is 0 modulo 256.
bool hasEdidChecksum(const EdidImage &image);
// The header is judged first; the sum only when the header is right.
EdidVerdict judgeEdid(const EdidImage &image);

} // namespace ridadu
