#include "core/serial_link.h"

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

SerialLink::~SerialLink() = default;

QString SerialLink::devicePathFor(int portNumber)
{
    if (portNumber < LowestPort || portNumber > HighestPort)
        return {};
    const QByteArray override = qgetenv(QByteArray("RIDADU_COM") + QByteArray::number(portNumber));
    if (!override.isEmpty())
        return QString::fromLocal8Bit(override);
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

OpenResult SerialLink::open(int portNumber)
{
    const QString path = devicePathFor(portNumber);
    if (path.isEmpty()) {
        OpenResult result;
        result.reason = QStringLiteral("COM%1 is not a port this program can use (COM1 to COM%2).")
                            .arg(portNumber)
                            .arg(HighestPort);
        return result;
    }
    return openDevice(path);
}

OpenResult SerialLink::openDevice(const QString &devicePath)
{
    OpenResult result;
    result.devicePath = devicePath;
    if (port_.isOpen()) {
        result.reason = QStringLiteral("The port is already open.");
        return result;
    }
    port_.setPortName(result.devicePath);
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    losing_ = false;
    if (!port_.open(QIODevice::ReadWrite)) {
        result.reason = port_.errorString();
        if (port_.error() == QSerialPort::PermissionError) {
            // Qt reports a locked or busy device as a permission error too; the
            // file's own access tells the two apart.
            const QByteArray path = result.devicePath.toLocal8Bit();
            result.permissionDenied = ::access(path.constData(), R_OK | W_OK) != 0;
            result.busy = !result.permissionDenied;
        }
        if (port_.error() == QSerialPort::DeviceNotFoundError)
            result.reason = QStringLiteral("%1 does not exist.").arg(result.devicePath);
        port_.clearError();
        return result;
    }
    result.ok = true;
    return result;
}

void SerialLink::close()
{
    if (port_.isOpen())
        port_.close();
    port_.clearError();
}

bool SerialLink::isOpen() const
{
    return port_.isOpen() && !losing_;
}

QString SerialLink::devicePath() const
{
    return port_.portName().isEmpty() ? QString() : port_.portName();
}

bool SerialLink::send(const QByteArray &bytes)
{
    if (!isOpen())
        return false;
    return port_.write(bytes) == bytes.size();
}

bool SerialLink::waitForBytesWritten(int timeoutMs)
{
    if (!port_.isOpen())
        return false;
    QDeadlineTimer deadline(timeoutMs);
    while (port_.bytesToWrite() > 0)
        if (!port_.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    return true;
}

qint64 SerialLink::bytesAvailable() const
{
    return port_.isOpen() ? port_.bytesAvailable() : 0;
}

QByteArray SerialLink::read(qint64 maxBytes)
{
    if (!port_.isOpen() || maxBytes <= 0)
        return {};
    return port_.read(maxBytes);
}

void SerialLink::onError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError &&
        error != QSerialPort::WriteError)
        return;
    if (losing_ || !port_.isOpen())
        return;
    // A vanished device keeps raising errors until the port is closed; close it
    // once, outside this slot, and report it once.
    losing_ = true;
    lostReason_ = port_.errorString();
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
