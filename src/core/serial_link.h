#pragma once
// The one owner of the serial port. Opens COM1..COM10 at 9600 8N1 through a
// device path, writes each frame or line in one call, hands received bytes on,
// and turns a vanished device into a single "connection lost" event.

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

namespace ridadu {

struct OpenResult {
    bool ok = false;
    QString devicePath;
    QString reason;                // the operating system's words, empty on success
    bool permissionDenied = false; // not allowed to use the device: worth a hint
    bool busy = false;             // another program holds it
};

class SerialLink : public QObject {
    Q_OBJECT
public:
    static constexpr int LowestPort = 1;
    static constexpr int HighestPort = 255;

    explicit SerialLink(QObject *parent = nullptr);
    ~SerialLink() override;

    // RIDADU_COM<n> when set, otherwise /dev/ttyS<n-1>; empty for numbers
    // outside 1..255.
    static QString devicePathFor(int portNumber);

    OpenResult open(int portNumber);
    // Opens a device path directly.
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
    // Takes at most maxBytes of what has arrived; the rest stays waiting.
    QByteArray read(qint64 maxBytes);

signals:
    void readyRead();
    // Emitted once when the device vanished; the port is already closed.
    void connectionLost(const QString &reason);

private:
    void onError(QSerialPort::SerialPortError error);
    void finishLostConnection();

    QSerialPort port_;
    bool losing_ = false;
    QString lostReason_;
};

} // namespace ridadu
