#include "core/serial_link.h"

#include "core/host_lookup.h"
#include "core/system_ports.h"
#include "core/tcp_address.h"
#include "core/texts_ports.h"

#include <QDeadlineTimer>
#include <QMetaObject>

#include <unistd.h>

namespace ridadu {

namespace {
// Enough for many seconds of traffic at 9600 baud; past it the kernel holds
// the rest, so a flood cannot grow memory without bound.
constexpr qint64 ReadBufferBytes = 64 * 1024;
} // namespace

SerialLink::SerialLink(QObject *parent) : QObject(parent)
{
    port_.setReadBufferSize(ReadBufferBytes);
    connect(&port_, &QSerialPort::readyRead, this, &SerialLink::readyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialLink::onError);
}

QTcpSocket &SerialLink::socket()
{
    // Made on the first tcp:// open: a window on a serial device runs no
    // network code at all.
    if (!socket_) {
        socket_ = std::make_unique<QTcpSocket>();
        socket_->setReadBufferSize(ReadBufferBytes);
        connect(socket_.get(), &QTcpSocket::readyRead, this, &SerialLink::readyRead);
        connect(socket_.get(), &QTcpSocket::errorOccurred, this, &SerialLink::onSocketError);
        connect(socket_.get(), &QTcpSocket::disconnected, this, [this] {
            if (usingSocket_)
                startLosing(socket_->errorString());
        });
    }
    return *socket_;
}

SerialLink::~SerialLink()
{
    usingSocket_ = false; // no loss to report while going away
}

QString SerialLink::devicePathFor(int portNumber)
{
    SystemPorts ports;
    return ports.table().deviceSoonest(portNumber);
}

OpenResult SerialLink::open(int portNumber)
{
    SystemPorts ports;
    // Listing every device is slow: a remembered device that is there opens at once.
    const auto known = ports.table().resolveWithoutListing(portNumber);
    const QString path = known ? *known : ports.table().deviceFor(portNumber);
    if (path.isEmpty()) {
        OpenResult result;
        result.reason = texts::PortOutOfRange.arg(portNumber).arg(HighestPort);
        return result;
    }
    OpenResult result = openDevice(path);
    if (known)
        result.byIdPath = looksLikeTcpAddress(path) ? QString() : byIdNameOf(path);
    else if (const auto device = ports.table().presentDevice(portNumber))
        result.byIdPath = device->byIdPath;
    return result;
}

OpenResult SerialLink::openDevice(const QString &devicePath)
{
    if (isOpen() || losing_) {
        OpenResult result;
        result.devicePath = devicePath;
        result.reason = QStringLiteral("The port is already open.");
        return result;
    }
    losing_ = false;
    OpenResult result =
        looksLikeTcpAddress(devicePath) ? openTcp(devicePath) : openSerial(devicePath);
    if (result.ok)
        devicePath_ = devicePath;
    return result;
}

OpenResult SerialLink::openSerial(const QString &devicePath)
{
    OpenResult result;
    result.devicePath = devicePath;
    port_.setPortName(devicePath);
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        result.reason = port_.errorString();
        if (port_.error() == QSerialPort::PermissionError) {
            // Qt reports a locked or busy device as a permission error too; the
            // file's own access tells the two apart.
            const QByteArray path = devicePath.toLocal8Bit();
            result.permissionDenied = ::access(path.constData(), R_OK | W_OK) != 0;
            result.busy = !result.permissionDenied;
            if (result.busy)
                result.holder = findPortHolder(devicePath);
        }
        if (port_.error() == QSerialPort::DeviceNotFoundError)
            result.reason = QStringLiteral("%1 does not exist.").arg(devicePath);
        port_.clearError();
        return result;
    }
    usingSocket_ = false;
    result.ok = true;
    return result;
}

OpenResult SerialLink::openTcp(const QString &address)
{
    OpenResult result;
    result.devicePath = address;
    const auto target = parseTcpAddress(address, &result.reason);
    if (!target)
        return result;
    // One limit for the whole open: the name lookup counts too, since the
    // resolver alone may wait for a silent name server far longer.
    const QDeadlineTimer deadline(ConnectTimeoutMs);
    const HostLookup found = lookUpHost(target->host, ConnectTimeoutMs);
    if (found.timedOut || found.addresses.isEmpty()) {
        result.reason =
            found.timedOut ? texts::TcpConnectTimedOut.arg(ConnectTimeoutMs / 1000) : found.error;
        return result;
    }
    QTcpSocket &socket = this->socket();
    socket.abort();
    for (const QHostAddress &address : found.addresses) {
        socket.connectToHost(address, target->port);
        // Waiting here keeps open() one call that succeeds or fails, as it
        // does for a serial device; a server on a LAN answers in milliseconds.
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        result.reason =
            socket.error() == QAbstractSocket::SocketTimeoutError || deadline.hasExpired()
                ? texts::TcpConnectTimedOut.arg(ConnectTimeoutMs / 1000)
                : socket.errorString();
        socket.abort();
        if (deadline.hasExpired())
            return result;
    }
    if (socket.state() != QAbstractSocket::ConnectedState)
        return result;
    // Frames go out as written, not gathered; a dead peer is noticed in time.
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    usingSocket_ = true;
    result.ok = true;
    return result;
}

QIODevice &SerialLink::active()
{
    return usingSocket_ ? static_cast<QIODevice &>(*socket_) : port_;
}

const QIODevice &SerialLink::active() const
{
    return usingSocket_ ? static_cast<const QIODevice &>(*socket_) : port_;
}

void SerialLink::close()
{
    if (usingSocket_) {
        usingSocket_ = false; // our own close is no loss
        socket_->abort();
    }
    if (port_.isOpen())
        port_.close();
    port_.clearError();
}

bool SerialLink::isOpen() const
{
    if (losing_)
        return false;
    return usingSocket_ ? socket_->state() == QAbstractSocket::ConnectedState : port_.isOpen();
}

QString SerialLink::devicePath() const
{
    return devicePath_;
}

bool SerialLink::send(const QByteArray &bytes)
{
    if (!isOpen())
        return false;
    if (active().write(bytes) != bytes.size())
        return false;
    // Handed to the system now rather than at the event loop's next turn, which
    // may be a whole window's building away; what the system cannot take yet
    // still goes when the line has room.
    if (usingSocket_)
        socket_->flush();
    else
        port_.flush();
    return true;
}

bool SerialLink::waitForBytesWritten(int timeoutMs)
{
    QIODevice &device = active();
    if (!device.isOpen())
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    while (device.bytesToWrite() > 0)
        if (!device.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    return true;
}

int SerialLink::descriptor() const
{
    if (!isOpen())
        return -1;
    return usingSocket_ ? int(socket_->socketDescriptor()) : port_.handle();
}

qint64 SerialLink::bytesAvailable() const
{
    return active().isOpen() ? active().bytesAvailable() : 0;
}

QByteArray SerialLink::read(qint64 maxBytes)
{
    if (!active().isOpen() || maxBytes <= 0)
        return {};
    return active().read(maxBytes);
}

void SerialLink::onError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError &&
        error != QSerialPort::WriteError)
        return;
    if (usingSocket_ || !port_.isOpen())
        return;
    // The system's text ("Invalid argument", "Input/output error") tells a
    // user nothing: on an open port these errors mean the device is gone.
    startLosing(texts::DeviceWentAway);
}

void SerialLink::onSocketError(QAbstractSocket::SocketError error)
{
    // Errors while connecting are open()'s to report.
    if (!usingSocket_ || error == QAbstractSocket::SocketTimeoutError)
        return;
    startLosing(error == QAbstractSocket::RemoteHostClosedError
                    ? texts::ServerClosedConnection
                    : texts::NetworkConnectionBroke.arg(socket_->errorString()));
}

void SerialLink::startLosing(const QString &reason)
{
    if (losing_)
        return;
    // A vanished device keeps raising errors until the port is closed; close it
    // once, outside this slot, and report it once.
    losing_ = true;
    lostReason_ = reason;
    QMetaObject::invokeMethod(this, &SerialLink::finishLostConnection, Qt::QueuedConnection);
}

void SerialLink::finishLostConnection()
{
    if (!losing_)
        return;
    close();
    losing_ = false;
    emit connectionLost(lostReason_);
}

} // namespace ridadu
