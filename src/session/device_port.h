#pragma once
// What a window needs of the serial port the main window owns: whether it is
// open, and writing one frame or one text line in a single call.

#include <QByteArray>
#include <QByteArrayView>

namespace ridadu {

class DevicePort {
public:
    virtual ~DevicePort() = default;
    virtual bool portIsOpen() const = 0;
    // One write; false when the port is closed or refused the bytes.
    virtual bool sendBytes(const QByteArray &bytes) = 0;
    // The line followed by CR LF, in one write.
    virtual bool sendText(QByteArrayView line) = 0;
};

} // namespace ridadu
