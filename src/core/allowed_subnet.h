#pragma once
// An address range a network client may come from, "192.168.1.0/24" or
// "10.0.0.7", as the command line, the config file and the Sharing window
// take it.

#include <QHostAddress>
#include <QString>

#include <optional>
#include <utility>

namespace ridadu {

using AllowedSubnet = std::pair<QHostAddress, int>;
std::optional<AllowedSubnet> parseAllowedSubnet(const QString &text);

} // namespace ridadu
