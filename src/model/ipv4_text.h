#pragma once
// Dotted IPv4 text as the address entry reads and writes it; no widgets here.

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

namespace ridadu {

using Ipv4Fields = std::array<std::uint8_t, 4>; // leftmost field first

// How often the first character of character occurs in text (the dots of an address).
int countOccurrences(const QString &text, const QString &character);

// One field: one or more ASCII digits worth 0..255 ("010" is 10).
std::optional<std::uint8_t> ipv4Part(QStringView part);

// The first four "."-separated parts of text; parts after the fourth are ignored.
// Nothing when text holds fewer than three dots or one of those parts is not a
// number from 0 to 255.
std::optional<Ipv4Fields> parseIpv4(const QString &text);

// "10.1.0.9": decimal, no leading zeros.
QString ipv4Text(const Ipv4Fields &fields);

} // namespace ridadu
