/*
 * Builds the settings window's command lines as byte strings: each index becomes upper-case hex,
 * and AllIndex becomes the literal "10".
 */
#include "model/setting_commands.h"

namespace ridadu::settings {

namespace {
QByteArray hex(int value)
{
    return QByteArray::number(value, 16).toUpper();
}

QByteArray allOr(int index)
{
    return index == AllIndex ? QByteArrayLiteral("10") : hex(index);
}
} // namespace

QByteArray indexedLine(const char *mnemonic, int index)
{
    return QByteArray(mnemonic) + ' ' + hex(index);
}

std::uint8_t longCableMode(bool hdmiOn, bool utpOff)
{
    // hdmiOn with utpOff false gives 2, which is sent as "slc 2".
    return std::uint8_t((hdmiOn ? 2 : 0) + (utpOff ? 1 : 0));
}

QByteArray longCableLine(std::uint8_t mode)
{
    return indexedLine("slc", mode);
}

QByteArray utpLine(int output, bool on)
{
    return "utp " + allOr(output) + (on ? " 1" : " 0");
}

std::optional<QByteArray> copyEdidLine(int source, int destination)
{
    // Source 7 to AllIndex gives "sed 7 10".
    if (destination < 0 || source < 0)
        return std::nullopt;
    return "sed " + hex(source) + ' ' + allOr(destination);
}

} // namespace ridadu::settings
