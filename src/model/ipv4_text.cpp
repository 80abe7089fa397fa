#include "model/ipv4_text.h"

#include "core/texts_network.h"

#include <QStringList>

namespace ridadu {

int countOccurrences(const QString &text, const QString &character)
{
    if (character.isEmpty())
        return 0;
    // Whole characters: counting the bytes of the UTF-16 form would take the
    // "." inside U+012E or U+2E00..U+2EFF for a dot.
    return int(text.count(character.front()));
}

std::optional<std::uint8_t> ipv4Part(QStringView part)
{
    if (part.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > 255)
            return std::nullopt; // also stops long digit strings before they overflow
    }
    return std::uint8_t(value);
}

std::optional<Ipv4Fields> parseIpv4(const QString &text)
{
    if (countOccurrences(text, texts::IpFieldSeparator) < 3)
        return std::nullopt;
    const QStringList parts = text.split(texts::IpFieldSeparator);
    Ipv4Fields fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto value = ipv4Part(parts[qsizetype(i)]);
        if (!value)
            return std::nullopt;
        fields[i] = *value;
    }
    return fields;
}

QString ipv4Text(const Ipv4Fields &fields)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(int(fields[0]))
        .arg(int(fields[1]))
        .arg(int(fields[2]))
        .arg(int(fields[3]));
}

} // namespace ridadu
