#pragma once
// The one owner of the serial port. Opens COM1..COM255 at 9600 8N1 through a
// device path, or a serial server on the network through tcp://HOST:PORT,
// writes each frame or line in one call, hands received bytes on, and turns a
// vanished device or peer into a single "connection lost" event.

#include "core/port_holder.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTcpSocket>

#include <memory>

namespace ridadu {

struct OpenResult {
    bool ok = false;
    QString devicePath;
    QString byIdPath;                 // the device's /dev/serial/by-id name, when it has one
    QString reason;                   // the operating system's words, empty on success
    bool permissionDenied = false;    // not allowed to use the device: worth a hint
    bool busy = false;                // another program holds it
    std::optional<PortHolder> holder; // which one, when it can be found
};

class SerialLink : public QObject {
    Q_OBJECT
public:
    static constexpr int HighestPort = 255;
    // How long opening waits for a serial server to accept the connection.
    static constexpr int ConnectTimeoutMs = 3000;

    explicit SerialLink(QObject *parent = nullptr);
    ~SerialLink() override;

    // What COMn means on this machine, from the port table; empty for numbers
    // outside 1..255.
    static QString devicePathFor(int portNumber);

    OpenResult open(int portNumber);
    // Opens a device path or a tcp://HOST:PORT address directly. A network
    // address blocks for up to ConnectTimeoutMs while it connects.
    OpenResult openDevice(const QString &devicePath);
    void close();
    bool isOpen() const;
    QString devicePath() const;

    // Writes all bytes in one call; false when the port is closed or the write
    // was refused.
    bool send(const QByteArray &bytes);

    // Waits until every byte written has gone to the device.
    bool waitForBytesWritten(int timeoutMs);

    qint64 bytesAvailable() const;
    // The open device's or connection's descriptor, -1 when closed.
    int descriptor() const;
    // Takes at most maxBytes of what has arrived; the rest stays waiting.
    QByteArray read(qint64 maxBytes);

signals:
    void readyRead();
    // Emitted once when the device vanished; the port is already closed.
    void connectionLost(const QString &reason);

private:
    OpenResult openSerial(const QString &devicePath);
    OpenResult openTcp(const QString &address);
    void onError(QSerialPort::SerialPortError error);
    void onSocketError(QAbstractSocket::SocketError error);
    void startLosing(const QString &reason);
    void finishLostConnection();
    QIODevice &active();
    const QIODevice &active() const;

    QSerialPort port_;
    QTcpSocket &socket();

    std::unique_ptr<QTcpSocket> socket_;
    bool usingSocket_ = false;
    QString devicePath_;
    bool losing_ = false;
    QString lostReason_;
};

} // namespace ridadu
