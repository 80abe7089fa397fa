/*
 * Wraps a QTcpSocket whose incoming bytes are gathered into received_ by collect, which every
 * waiting method calls while QTest runs the event loop. takeUntil removes the front of that buffer
 * up to a marker and takeRest empties it, so successive calls consume the stream in order.
 */
#include "support/videohub_client.h"

#include <QTest>

namespace ridadu::test {

bool VideohubClient::connectTo(quint16 port, const QHostAddress &from, const QHostAddress &to)
{
    if (!from.isNull() && !socket_.bind(from))
        return false;
    socket_.connectToHost(to, port);
    // The event loop runs meanwhile, so a server in this process accepts.
    return QTest::qWaitFor([&] { return socket_.state() == QAbstractSocket::ConnectedState; },
                           3000);
}

void VideohubClient::write(const QByteArray &text)
{
    socket_.write(text);
    socket_.flush();
}

void VideohubClient::collect()
{
    received_ += socket_.readAll();
}

QByteArray VideohubClient::takeUntil(const QByteArray &text, int timeoutMs)
{
    const bool came = QTest::qWaitFor(
        [&] {
            collect();
            return received_.contains(text);
        },
        timeoutMs);
    if (!came)
        return {};
    // Everything up to and including the first match is taken: with "ACK\n\nX" and the marker
    // "\n\n", "ACK\n\n" is returned and "X" stays for the next call.
    const qsizetype at = received_.indexOf(text);
    const QByteArray taken = received_.first(at + text.size());
    received_.remove(0, taken.size());
    return taken;
}

QByteArray VideohubClient::takeRest(int waitMs)
{
    QTest::qWait(waitMs);
    collect();
    return std::exchange(received_, {});
}

bool VideohubClient::waitForDrop(int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            collect();
            return socket_.state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs);
}

} // namespace ridadu::test
