/*
 * Builds the "Set IP" dialog with its two radio options, a group holding the address entry, and OK
 * and Cancel, all placed in twips. Whichever option turns on runs its handler, which shows Frame1
 * only for the static address and records the mode in addressMode_. Command1 builds the network
 * address frame from that mode and ipBox1's four numbers, sends it through the port, and reports a
 * failed send in a message box. The dialog is then accepted either way, and Command2 rejects it.
 */
#include "ui/network/set_ip.h"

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

constexpr qsizetype CommandBufferSize = 12; // both commands go out as 12 bytes
} // namespace

SetIP::SetIP(DevicePort &port, QWidget *parent) : QDialog(parent), port_(port)
{
    setObjectName(QStringLiteral("SetIP"));
    setWindowTitle(texts::SetIpCaption);
    setFixedSize(px(4305), px(2145));

    Option1 = named(new QRadioButton(texts::AutomaticIp, this), "Option1",
                    twipsRect(240, 120, 3840, 300));
    Option2 =
        named(new QRadioButton(texts::StaticIp, this), "Option2", twipsRect(240, 450, 3840, 300));
    Frame1 = named(new QGroupBox(this), "Frame1", twipsRect(240, 780, 3840, 660));
    Label1 =
        named(new QLabel(texts::IpAddressLabel, Frame1), "Label1", twipsRect(120, 240, 1020, 255));
    ipBox1 = named(new IpBox(Frame1), "ipBox1", twipsRect(1200, 195, 2520, 330));
    ipBox1->setLabelText(texts::IpAddressLabel);
    Label1->setBuddy(ipBox1);
    Command1 =
        named(new QPushButton(texts::SetIpOk, this), "Command1", twipsRect(720, 1620, 1215, 375));
    Command2 = named(new QPushButton(texts::SetIpCancel, this), "Command2",
                     twipsRect(2370, 1620, 1215, 375));
    Command1->setDefault(true);

    // These run before the connects below, so Option1_Click is not called here. Form_Load sets the
    // matching mode at the end.
    Option1->setChecked(true);
    Frame1->hide();

    // toggled fires for the option turned off as well; only the one turned on runs its handler.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option2_Click();
    });
    connect(Command1, &QPushButton::clicked, this, &SetIP::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &SetIP::Command2_Click);

    // Runs last, once ipBox1 exists, since it writes the address into it.
    Form_Load();
}

void SetIP::Form_Load()
{
    // Matches the checked Option1 and the hidden Frame1.
    addressMode_ = AutomaticAddress;
    (void)ipBox1->setAddress(QStringLiteral("0.0.0.1")); // well formed, never refused
}

void SetIP::Option1_Click()
{
    Frame1->hide();
    addressMode_ = AutomaticAddress;
}

void SetIP::Option2_Click()
{
    Frame1->show();
    addressMode_ = StaticAddress;
}

QByteArray SetIP::networkAddressCommand() const
{
    if (addressMode_ == AutomaticAddress) {
        // Built in the same 12-byte buffer as the static command and sent whole,
        // so the 8-byte frame goes out with four zero bytes after it.
        QByteArray command = buildFrame(code::NetworkAddress, {0x01});
        // For example, an 8-byte frame gets 12 - 8 = 4 zero bytes.
        command.append(QByteArray(CommandBufferSize - command.size(), '\0'));
        return command;
    }
    const Ipv4Fields a = ipBox1->fields();
    // The first data byte is 0x00 here and 0x01 in the automatic command; the four address bytes
    // follow it.
    return buildFrame(code::NetworkAddress, {0x00, a[0], a[1], a[2], a[3]});
}

void SetIP::Command1_Click()
{
    if (!port_.sendBytes(networkAddressCommand()))
        dialogs().message(this, texts::OpenPortFail, texts::TitleError);
    // Accepting also follows a failed send, after its message box.
    accept();
}

void SetIP::Command2_Click()
{
    // Closes with the rejected result and sends nothing.
    reject();
}

} // namespace ridadu
