/*
 * Accepts TCP clients for the Videohub face, gives each one a BlockReader in clients_, and emits
 * every parsed request together with the socket it came from. accept() admits or rejects each
 * pending connection, readRequests() drains a socket in bounded pieces, and send() queues answers.
 * Every exit of a client goes through drop(), the only place an entry leaves clients_. send() and
 * readRequests() look the socket up in that map before using it, because a slot handling
 * requestReceived may drop the client it was just given.
 */
#include "control/videohub_server.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace ridadu {

namespace {
// Read in bounded pieces, so one busy client cannot hold the event loop.
constexpr qint64 ReadPieceBytes = 16 * 1024;

// toIPv4Address succeeds for plain IPv4 and for IPv4-mapped IPv6 (::ffff:a.b.c.d), which is how a
// dual-stack socket reports an IPv4 peer, so such a peer can be matched against IPv4 allow-list
// ranges; every other address comes back unchanged.
QHostAddress plainAddress(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}
} // namespace

VideohubServer::VideohubServer(QObject *parent) : QObject(parent), server_(new QTcpServer(this))
{
    // Both limits equal MaxClients, so no more connections wait than the server could ever admit.
    server_->setMaxPendingConnections(MaxClients);
    server_->setListenBacklogSize(MaxClients);
    connect(server_, &QTcpServer::newConnection, this, &VideohubServer::accept);
}

VideohubServer::~VideohubServer()
{
    close();
}

bool VideohubServer::listen(const QHostAddress &address, quint16 port, QString *error)
{
    if (server_->listen(address, port))
        return true;
    *error = server_->errorString();
    return false;
}

void VideohubServer::close()
{
    server_->close();
    // drop() erases the entry it is given, so taking the first entry each time empties the map;
    // iterating the map while erasing from it would not be valid.
    while (!clients_.empty())
        drop(clients_.begin()->first);
}

bool VideohubServer::isListening() const
{
    return server_->isListening();
}

quint16 VideohubServer::serverPort() const
{
    return server_->serverPort();
}

QList<QTcpSocket *> VideohubServer::clients() const
{
    QList<QTcpSocket *> list;
    // The list follows the map's pointer order, not the order in which clients joined.
    for (const auto &entry : clients_)
        list << entry.first;
    return list;
}

QHostAddress VideohubServer::clientAddress(QTcpSocket *client) const
{
    return plainAddress(client->peerAddress());
}

void VideohubServer::send(QTcpSocket *client, const QByteArray &bytes)
{
    // A socket that was already dropped, or never admitted, is ignored.
    if (!clients_.contains(client))
        return;
    client->write(bytes);
    // A client that does not read its answers is not allowed to make the
    // server hold an ever longer queue for it.
    if (client->bytesToWrite() > MaxQueuedBytes)
        drop(client);
}

void VideohubServer::accept()
{
    // Takes every pending connection in one pass, since a single newConnection can stand for
    // several.
    while (QTcpSocket *client = server_->nextPendingConnection()) {
        // The allow list is checked before the count. A rejected socket is aborted and freed later
        // without entering clients_ or emitting clientJoined.
        if (!allowed(plainAddress(client->peerAddress())) || int(clients_.size()) >= MaxClients) {
            client->abort();
            client->deleteLater();
            continue;
        }
        // Qt buffers at most 64 KiB (four read pieces) per socket; anything beyond that waits in
        // the kernel until readRequests() drains the buffer.
        client->setReadBufferSize(4 * ReadPieceBytes);
        // An answer and the state after it are small writes close together:
        // without this the second waits for the panel's delayed acknowledgement.
        client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        clients_.emplace(client, videohub::BlockReader{});
        // Each lambda captures its socket so the slot knows which client it serves; drop() cuts
        // these connections before the socket is freed.
        connect(client, &QTcpSocket::readyRead, this, [this, client] { readRequests(client); });
        connect(client, &QTcpSocket::disconnected, this, [this, client] { drop(client); });
        emit clientJoined(client);
    }
}

bool VideohubServer::allowed(const QHostAddress &peer) const
{
    if (allowed_.isEmpty())
        return true;
    return std::any_of(allowed_.begin(), allowed_.end(),
                       [&](const AllowedSubnet &subnet) { return peer.isInSubnet(subnet); });
}

void VideohubServer::readRequests(QTcpSocket *client)
{
    // Membership is checked again on every round, because a directly connected slot for
    // requestReceived may call send() or close() and drop this client, after which clients_.at()
    // would throw.
    while (clients_.contains(client) && client->bytesAvailable() > 0) {
        const QByteArray bytes = client->read(ReadPieceBytes);
        for (const videohub::ReceivedBlock &block : clients_.at(client).feed(bytes)) {
            emit requestReceived(client, videohub::parseRequest(block));
            if (!clients_.contains(client))
                return; // dropped while answering
        }
    }
}

void VideohubServer::drop(QTcpSocket *client)
{
    // Erasing first makes drop() idempotent: disconnected, an overfull send queue and close() may
    // all reach here for one socket, and only the first call does anything.
    if (clients_.erase(client) == 0)
        return;
    // Cuts this object's connections before abort(), which may emit disconnected and would
    // otherwise call back into drop().
    client->disconnect(this);
    client->abort();
    // deleteLater rather than delete, because drop() can run inside one of this socket's own
    // signals, such as readyRead or disconnected.
    client->deleteLater();
}

} // namespace ridadu
