#pragma once
// tcp://HOST:PORT: a raw TCP stream to a serial device server (or ser2net)
// that stands in for a serial device path.

#include <QString>

#include <optional>

namespace ridadu {

struct TcpAddress {
    QString host; // without the brackets of an IPv6 literal
    quint16 port = 0;
};

// True for anything that means to be a TCP address, well formed or not.
bool looksLikeTcpAddress(const QString &value);
// The host and port, or nothing with the reason in reason.
std::optional<TcpAddress> parseTcpAddress(const QString &value, QString *reason);

} // namespace ridadu
