#pragma once
// SetIP, "Set IP": tells the switcher to obtain its network address
// automatically or to use a static IPv4 address typed into ipBox1.

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ridadu {

class DevicePort;
class IpBox;

class SetIP : public QDialog {
    Q_OBJECT
public:
    SetIP(DevicePort &port, QWidget *parent);

    void Option1_Click();  // automatic: hides the address
    void Option2_Click();  // static: shows the address
    void Command1_Click(); // "OK": sends the command and closes, sent or not
    void Command2_Click(); // "Cancel"

private:
    enum AddressMode { StaticAddress = 0, AutomaticAddress = 1 };

    void Form_Load();
    QByteArray networkAddressCommand() const;

    DevicePort &port_;
    AddressMode addressMode_ = AutomaticAddress;

    QRadioButton *Option1;
    QRadioButton *Option2;
    QGroupBox *Frame1;
    QLabel *Label1;
    IpBox *ipBox1;
    QPushButton *Command1;
    QPushButton *Command2;
};

} // namespace ridadu
