#pragma once
// The text commands of the settings window, without CR LF: which line each
// choice sends. Arguments from an index are upper-case hex without leading zeros;
// the literal "10" stands for all outputs or all inputs.

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace ridadu::settings {

// The "All" sub-group of UTP Enforce and the "ALL" destination of Copy EDID.
inline constexpr int AllIndex = 8;

// "swm 1", "sir 0", "smd 5": a mnemonic and one index.
QByteArray indexedLine(const char *mnemonic, int index);

// Bit 1: HDMI long cable on. Bit 0: UTP long cable off.
std::uint8_t longCableMode(bool hdmiOn, bool utpOff);
QByteArray longCableLine(std::uint8_t mode);

// "utp 2 1"; the "All" sub-group (AllIndex) sends "utp 10 1".
QByteArray utpLine(int output, bool on);

// "sed 7 2"; the "ALL" destination sends "sed 1 10". Nothing without a
// destination (negative), since the device would take a bogus port.
std::optional<QByteArray> copyEdidLine(int source, int destination);

} // namespace ridadu::settings
