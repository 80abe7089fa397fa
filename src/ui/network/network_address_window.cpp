/*
 * Builds the "Set IP" dialog: two radio options, a group holding the address entry, and OK and
 * Cancel, all placed in twips. When an option turns on, chooseMode shows the address group only
 * for static and records the mode in addressMode_. OK builds the network address frame from that
 * mode and the entry's four numbers and sends it through the port. A failed send is reported in a
 * message box, and the dialog is then accepted either way.
 */
#include "ui/network/network_address_window.h"

#include "core/frame_format.h"
#include "core/texts.h"
#include "session/device_port.h"
#include "ui/common/dialogs.h"
#include "ui/common/twips.h"
#include "ui/network/ip_box.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace ridadu {

namespace {
template <typename T> T *named(T *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

// Used only to pad the automatic command.
constexpr qsizetype CommandBufferSize = 12; // both commands go out as 12 bytes
} // namespace

NetworkAddressWindow::NetworkAddressWindow(DevicePort &port, QWidget *parent)
    : QDialog(parent), port_(port)
{
    setObjectName(QStringLiteral("SetIP"));
    setWindowTitle(texts::SetIpCaption);
    setFixedSize(px(4305), px(2145));

    auto *automaticOption = named(new QRadioButton(texts::AutomaticIp, this), "Option1",
                                  twipsRect(240, 120, 3840, 300));
    auto *staticOption =
        named(new QRadioButton(texts::StaticIp, this), "Option2", twipsRect(240, 450, 3840, 300));
    staticAddressFrame_ = named(new QGroupBox(this), "Frame1", twipsRect(240, 780, 3840, 660));
    auto *label = named(new QLabel(texts::IpAddressLabel, staticAddressFrame_), "Label1",
                        twipsRect(120, 240, 1020, 255));
    addressBox_ = named(new IpBox(staticAddressFrame_), "ipBox1", twipsRect(1200, 195, 2520, 330));
    addressBox_->setLabelText(texts::IpAddressLabel);
    label->setBuddy(addressBox_);
    auto *ok =
        named(new QPushButton(texts::SetIpOk, this), "Command1", twipsRect(720, 1620, 1215, 375));
    auto *cancel = named(new QPushButton(texts::SetIpCancel, this), "Command2",
                         twipsRect(2370, 1620, 1215, 375));
    ok->setDefault(true);

    // This runs before the connects below, so chooseMode is not called here. The hidden frame and
    // addressMode_'s default of AutomaticAddress set the matching state directly.
    automaticOption->setChecked(true);
    staticAddressFrame_->hide();

    // toggled fires for the option turned off as well as the one turned on. Acting only when on
    // calls chooseMode once per switch.
    connect(automaticOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chooseMode(AutomaticAddress);
    });
    connect(staticOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chooseMode(StaticAddress);
    });
    connect(ok, &QPushButton::clicked, this, &NetworkAddressWindow::sendAndClose);
    connect(cancel, &QPushButton::clicked, this, &NetworkAddressWindow::reject);

    (void)addressBox_->setAddress(QStringLiteral("0.0.0.1")); // well formed, never refused
}

void NetworkAddressWindow::chooseMode(AddressMode mode)
{
    staticAddressFrame_->setVisible(mode == StaticAddress);
    addressMode_ = mode;
}

QByteArray NetworkAddressWindow::networkAddressCommand() const
{
    if (addressMode_ == AutomaticAddress) {
        // Built in the same 12-byte buffer as the static command and sent whole,
        // so the 8-byte frame goes out with four zero bytes after it.
        QByteArray command = buildFrame(code::NetworkAddress, {0x01});
        // For example, an 8-byte frame gets 12 - 8 = 4 zero bytes.
        command.append(QByteArray(CommandBufferSize - command.size(), '\0'));
        return command;
    }
    const Ipv4Fields a = addressBox_->fields();
    // The first data byte is 0x00 here and 0x01 in the automatic command; the four address bytes
    // follow it.
    return buildFrame(code::NetworkAddress, {0x00, a[0], a[1], a[2], a[3]});
}

void NetworkAddressWindow::sendAndClose()
{
    if (!port_.sendBytes(networkAddressCommand()))
        dialogs().message(this, texts::OpenPortFail, texts::TitleError);
    // Accepting also follows a failed send, after its message box.
    accept();
}

} // namespace ridadu
