#pragma once
// NetworkAddressWindow, "Set IP": tells the switcher to obtain its network
// address automatically or to use a static IPv4 address typed into the entry.

#include <QDialog>

class QGroupBox;

namespace ridadu {

class DevicePort;
class IpBox;

class NetworkAddressWindow : public QDialog {
    Q_OBJECT
public:
    NetworkAddressWindow(DevicePort &port, QWidget *parent);

private:
    enum AddressMode { StaticAddress = 0, AutomaticAddress = 1 };

    void chooseMode(AddressMode mode); // static shows the address, automatic hides it
    void sendAndClose();               // "OK": closes whether or not the command went out
    QByteArray networkAddressCommand() const;

    DevicePort &port_;
    AddressMode addressMode_ = AutomaticAddress;
    QGroupBox *staticAddressFrame_;
    IpBox *addressBox_;
};

} // namespace ridadu
