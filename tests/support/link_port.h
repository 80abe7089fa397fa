#pragma once
// A DevicePort on a real serial link, for testing a window without the main
// window: open it on a PtyPair's slave and read what the window sent from the master.
//   PtyPair pty; LinkPort port; QVERIFY(port.open(pty.slavePath()));
//   SomeWindow w(port, nullptr); ...; QCOMPARE(pty.read(5), QByteArray("sts\r\n"));

#include "core/serial_link.h"
#include "session/device_port.h"

namespace ridadu::test {

class LinkPort : public DevicePort {
public:
    bool open(const QString &devicePath) { return link.openDevice(devicePath).ok; }
    bool portIsOpen() const override { return link.isOpen(); }
    bool sendBytes(const QByteArray &bytes) override { return link.send(bytes); }
    bool sendText(QByteArrayView line) override;

    SerialLink link;
};

} // namespace ridadu::test
