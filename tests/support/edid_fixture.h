#pragma once
// EDID test data made up for the tests themselves.

#include <QByteArray>

#include <cstdint>

namespace ridadu::test {

// A valid 256-byte EDID: header, vendor, serial, version 1.3, filler, and a
// checksum byte closing each 128-byte block. Different serials give different images.
QByteArray testEdid(std::uint8_t serial);

} // namespace ridadu::test
