/*
 * Serves the simulated line on a loopback TCP port. The first connection becomes the one client:
 * its incoming data is emitted as received() and send() writes to it. Any connection made while a
 * client is held is closed at once. While nobody is connected, outgoing bytes are counted as
 * dropped, and the total is reported once the next client connects.
 */
#include "sim/tcp_endpoint.h"

namespace ridadu::sim {

TcpEndpoint::TcpEndpoint(quint16 port, QObject *parent) : LineEndpoint(parent), port_(port)
{
    connect(&server_, &QTcpServer::newConnection, this, &TcpEndpoint::acceptClient);
}

TcpEndpoint::~TcpEndpoint()
{
    // Closing here stops the listener and aborts any client before the members are destroyed.
    close();
}

bool TcpEndpoint::open(QString *error)
{
    // Loopback only: the simulator is for this machine's tests and demos.
    if (!server_.listen(QHostAddress::LocalHost, port_)) {
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1: %2")
                     .arg(port_)
                     .arg(server_.errorString());
        return false;
    }
    return true;
}

void TcpEndpoint::close()
{
    server_.close();
    // abort() announces the disconnection, whose handler forgets client_.
    if (QTcpSocket *client = client_) {
        client->abort();
        client->deleteLater();
    }
}

QString TcpEndpoint::devicePath() const
{
    // serverPort() reports the port actually bound, so a port of 0 shows the one picked.
    return QStringLiteral("tcp://127.0.0.1:%1").arg(server_.serverPort());
}

void TcpEndpoint::acceptClient()
{
    // Drains every pending connection, since one newConnection signal can stand for several.
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        if (client_) {
            // A serial line has one far end; a second client is turned away.
            emit note(QStringLiteral("-- a second client was turned away"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        client_ = socket;
        // Turns off send coalescing, so each small reply frame goes out without waiting for more
        // data.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        emit note(QStringLiteral("-- client connected"));
        connect(socket, &QTcpSocket::readyRead, this,
                [this, socket] { emit received(socket->readAll()); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            emit note(QStringLiteral("-- client disconnected"));
            socket->deleteLater();
            client_ = nullptr;
        });
        // The dropped count is reported to the new client's log and then reset, so the count
        // covers only the gap before this client.
        if (droppedBytes_ > 0)
            emit note(QStringLiteral("-- %1 bytes were dropped while nobody listened")
                          .arg(droppedBytes_));
        droppedBytes_ = 0;
    }
}

qsizetype TcpEndpoint::send(QByteArrayView bytes)
{
    if (!client_ || client_->state() != QAbstractSocket::ConnectedState) {
        // Only the first drop after a reset is announced, so a silent line does not flood the log.
        if (droppedBytes_ == 0)
            emit note(QStringLiteral("-- nobody is connected: dropping output"));
        droppedBytes_ += bytes.size();
        // Dropped bytes are still reported as taken in the return value.
        return bytes.size();
    }
    client_->write(bytes.data(), bytes.size());
    // The full size is returned without checking write()'s result.
    return bytes.size();
}

} // namespace ridadu::sim
