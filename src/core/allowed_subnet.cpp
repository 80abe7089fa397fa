/*
 * Reads one allow-list entry. Surrounding blanks are trimmed, and the part before any slash must
 * be a whole IPv4 address or contain a colon before QHostAddress::parseSubnet reads the full text.
 */
#include "core/allowed_subnet.h"

namespace ridadu {

std::optional<AllowedSubnet> parseAllowedSubnet(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // QHostAddress reads "10.0" as 10.0.0.0; only whole addresses are taken.
    const QString address = trimmed.section(u'/', 0, 0);
    const bool wholeIpv4 = address.count(u'.') == 3 || address.contains(u':');
    if (!wholeIpv4 || QHostAddress(address).isNull())
        return std::nullopt;
    const auto subnet = QHostAddress::parseSubnet(trimmed);
    if (subnet.first.isNull() || subnet.second < 0)
        return std::nullopt;
    return subnet;
}

} // namespace ridadu
