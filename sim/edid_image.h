#pragma once
// The EDID each simulated input starts with: a 128-byte EDID 1.3 base block and a
// CEA-861 extension, both with correct checksums. The images differ per input in
// serial number, monitor name ("RIDADU SIM 1".."RIDADU SIM 8") and HDMI address.

#include <QByteArray>

namespace ridadu::sim {

inline constexpr int EdidImageSize = 256;
inline constexpr int EdidBlockSize = 128;

// input is zero-based (0-7).
QByteArray edidImage(int input);

} // namespace ridadu::sim
