#pragma once
// The network side of the Videohub face: a TCP server that cuts each client's
// bytes into requests and sends blocks back. It protects everyone else from
// one client: a client outside the allow list, one more than MaxClients, or
// one that stops reading while its queue passes MaxQueuedBytes is dropped
// alone; whatever a client sends is held within the block reader's limits.

#include "control/videohub_protocol.h"
#include "core/allowed_subnet.h"

#include <QHostAddress>
#include <QObject>

#include <map>

class QTcpServer;
class QTcpSocket;

namespace ridadu {

class VideohubServer : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxClients = 128;
    static constexpr qint64 MaxQueuedBytes = 256 * 1024;

    explicit VideohubServer(QObject *parent = nullptr);
    ~VideohubServer() override;

    // Empty: any address may connect.
    void setAllowed(const QList<AllowedSubnet> &allowed) { allowed_ = allowed; }
    bool listen(const QHostAddress &address, quint16 port, QString *error);
    void close();
    bool isListening() const;
    quint16 serverPort() const;

    QList<QTcpSocket *> clients() const;
    // The client's address, an IPv4 peer of a dual-stack socket as IPv4.
    QHostAddress clientAddress(QTcpSocket *client) const;
    void send(QTcpSocket *client, const QByteArray &bytes);

signals:
    void clientJoined(QTcpSocket *client);
    void requestReceived(QTcpSocket *client, const ridadu::videohub::Request &request);

private:
    void accept();
    bool allowed(const QHostAddress &peer) const;
    void readRequests(QTcpSocket *client);
    void drop(QTcpSocket *client);

    QTcpServer *server_;
    QList<AllowedSubnet> allowed_;
    std::map<QTcpSocket *, videohub::BlockReader> clients_;
};

} // namespace ridadu
