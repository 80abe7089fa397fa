/*
 * Writes bytes as upper-case hex from one shared digit table, except compactHex, which relies on
 * QByteArray::toHex and is therefore lower-case. hexText is the base form, with a space after
 * every byte; spacedHex trims that final space, and echoText writes its last byte without a
 * leading zero.
 */
#include "core/hex_text.h"

#include <QByteArray>

namespace ridadu {

namespace {
constexpr char16_t HexDigits[] = u"0123456789ABCDEF";

void appendHexByte(QString &out, std::uint8_t b)
{
    out.append(QChar(HexDigits[b >> 4]));
    out.append(QChar(HexDigits[b & 0x0F]));
}
} // namespace

QString hexByte(std::uint8_t value)
{
    QString out;
    appendHexByte(out, value);
    return out;
}

QString prefixedHexByte(std::uint8_t value)
{
    return QStringLiteral("0x") + hexByte(value);
}

QString echoText(QByteArrayView frame)
{
    QString out;
    // Returns early on an empty frame because frame.back() below needs at least one byte.
    if (frame.isEmpty())
        return out;
    out.reserve(frame.size() * 3);
    // Every byte except the last gets two digits and a space; the last is written below, so a
    // final 0x03 reads "3", not "03".
    for (qsizetype i = 0; i + 1 < frame.size(); ++i) {
        appendHexByte(out, static_cast<std::uint8_t>(frame[i]));
        out.append(u' ');
    }
    const auto last = static_cast<std::uint8_t>(frame.back());
    out.append(QString::number(last, 16).toUpper());
    return out;
}

QString hexText(QByteArrayView bytes)
{
    return hexText(reinterpret_cast<const std::uint8_t *>(bytes.data()), int(bytes.size()));
}

QString hexText(const std::uint8_t *bytes, int count)
{
    // Written in place: this runs for every received frame.
    QString out(qsizetype(count) * 3, Qt::Uninitialized);
    // The string is sized at three characters per byte and every slot is filled before return; a
    // count of 2 gives six characters.
    QChar *p = out.data();
    for (int i = 0; i < count; ++i) {
        *p++ = QChar(HexDigits[bytes[i] >> 4]);
        *p++ = QChar(HexDigits[bytes[i] & 0x0F]);
        *p++ = QChar(u' ');
    }
    return out;
}

QString spacedHex(QByteArrayView bytes)
{
    QString out = hexText(bytes);
    // Removes the single trailing space that hexText always adds.
    out.chop(1);
    return out;
}

QString compactHex(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.toByteArray().toHex());
}

} // namespace ridadu
