#pragma once
// Every way bytes are written as text, so a byte reads the same in the echo,
// the receive box, the traffic record, a message and the control socket.

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace ridadu {

// "0A": two upper-case digits.
QString hexByte(std::uint8_t value);
// "0x0A": a byte inside a sentence.
QString prefixedHexByte(std::uint8_t value);

// "7B 7B 12 01 00 03 7D 7D": spaced upper-case hex, the last byte without a
// leading zero or trailing space (how a sent frame is echoed).
QString echoText(QByteArrayView frame);

// "0A FF 7B ": two upper-case digits and one space per byte (received frames).
QString hexText(const std::uint8_t *bytes, int count);
QString hexText(QByteArrayView bytes);

// "0A FF 7B": spaced upper-case hex with nothing after the last byte.
QString spacedHex(QByteArrayView bytes);

// "0aff7b": lower-case digits run together, for lines of JSON.
QString compactHex(QByteArrayView bytes);

} // namespace ridadu
