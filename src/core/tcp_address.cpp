#include "core/tcp_address.h"

#include "core/texts_ports.h"

namespace ridadu {

namespace {
const QLatin1String Scheme("tcp://");

bool isHostCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_';
}

bool validHost(const QString &host, bool bracketed)
{
    if (host.isEmpty())
        return false;
    for (QChar c : host) {
        if (bracketed ? !(c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f') ||
                          c == u':' || c == u'.')
                      : !isHostCharacter(c))
            return false;
    }
    return true;
}
} // namespace

bool looksLikeTcpAddress(const QString &value)
{
    return value.startsWith(Scheme, Qt::CaseInsensitive);
}

std::optional<TcpAddress> parseTcpAddress(const QString &value, QString *reason)
{
    // Writes reason only on refusal, so reason must point somewhere; on success it keeps its old
    // value.
    const auto refuse = [&](const QString &why) -> std::optional<TcpAddress> {
        *reason = texts::BadTcpAddress.arg(value, why);
        return std::nullopt;
    };
    if (!looksLikeTcpAddress(value))
        return refuse(texts::TcpNoScheme);
    const QString rest = value.mid(Scheme.size());
    const qsizetype colon = rest.lastIndexOf(u':');
    if (colon < 0)
        return refuse(texts::TcpNoPort);
    QString host = rest.left(colon);
    const QString portText = rest.mid(colon + 1);
    // Needing more than two characters leaves "[]" unbracketed, so it fails the plain character
    // check.
    const bool bracketed = host.startsWith(u'[') && host.endsWith(u']') && host.size() > 2;
    if (bracketed)
        host = host.mid(1, host.size() - 2);
    if (!validHost(host, bracketed))
        return refuse(texts::TcpBadHost);
    // At most five ASCII digits, so signs, spaces and overflow never reach toInt; "65536" passes
    // here and fails the range test.
    bool digitsOnly = !portText.isEmpty() && portText.size() <= 5;
    for (QChar c : portText)
        digitsOnly = digitsOnly && c.isDigit() && c.unicode() < 128;
    const int port = digitsOnly ? portText.toInt() : -1;
    if (port < 1 || port > 65535)
        return refuse(texts::TcpBadPort.arg(portText));
    return TcpAddress{host, quint16(port)};
}

} // namespace ridadu
