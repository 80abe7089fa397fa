#pragma once
// Test data made up for the tests themselves, and small probes several tests share.

#include <QByteArray>

#include <cstdint>

namespace ridadu::test {

// A valid 256-byte EDID: header, vendor, serial, version 1.3, filler, and a
// checksum byte closing each 128-byte block. Different serials give different images.
QByteArray testEdid(std::uint8_t serial);

// CPU time this process has used so far, in seconds.
double cpuSeconds();

} // namespace ridadu::test
