/*
 * Builds the main window's connection controls on the given window and owns no widgets itself,
 * because every control is parented to the window. The controls are the lamp pair, the port list
 * with its ports button and menu entry, and the connect button. User actions come back out as the
 * signals portChosen, connectToggled and portsWindowRequested. showPortOpen sets the button text
 * and lamps. The port list's model gets its descriptions from portFacts, which reads a fresh
 * SystemPorts table.
 */
#include "ui/main/connection_panel.h"

#include "core/port_list_text.h"
#include "core/system_ports.h"
#include "core/texts.h"
#include "ui/common/ellipsis_button.h"
#include "ui/common/lamp_widget.h"
#include "ui/common/safe_list_box.h"
#include "ui/common/twips.h"
#include "ui/main/port_list_model.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace ridadu {

namespace {
void giveLightGreyFace(QWidget *w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    pal.setColor(QPalette::Button, QColor(0xE0, 0xE0, 0xE0));
    // Dark text with the light face, whatever the desktop's palette says.
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Sets the object name and hands back the same pointer, so creating and naming fit in one
// expression.
template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

ConnectionPanel::ConnectionPanel(QWidget *window) : QObject(window)
{
    auto *stateFrame = named(new QGroupBox(texts::ConnectState, window), "Frame2");
    // twipsRect places each control with twip coordinates, like px for single values.
    stateFrame->setGeometry(twipsRect(120, 7200, 1695, 975));
    connectedLamp_ = named(new LampWidget(QColor(0x00, 0xFF, 0x00), stateFrame), "Shape15");
    connectedLamp_->move(px(120), px(240));
    connectedLamp_->setAccessibleName(texts::Connected);
    named(new QLabel(texts::Connected, stateFrame), "Label6")->move(px(480), px(240));
    disconnectedLamp_ = named(new LampWidget(QColor(0xFF, 0x00, 0x00), stateFrame), "Shape16");
    disconnectedLamp_->move(px(120), px(600));
    disconnectedLamp_->setAccessibleName(texts::Disconnect);
    named(new QLabel(texts::Disconnect, stateFrame), "Label7")->move(px(480), px(600));

    auto *portFrame = named(new QGroupBox(texts::ComSelect, window), "Frame3");
    portFrame->setGeometry(twipsRect(1920, 7200, 1575, 975));
    portList_ = named(new SafeListBox(portFrame), "Combo1");
    // portFacts is passed as a plain function, and the model is parented to the list, so it is
    // deleted along with it.
    portModel_ = new PortListModel(&ConnectionPanel::portFacts, portList_);
    portList_->setModel(portModel_);
    portList_->move(px(240), px(360));
    portList_->setFixedWidth(px(1095));
    portList_->setAccessibleName(texts::ComSelect);
    // In the frame's spare room right of the list, so no control of the window moves.
    auto *portsButton = named(new EllipsisButton(portFrame), "PortsButton");
    portsButton->setGeometry(twipsRect(1350, 360, 195, 315));
    portsButton->setToolTip(texts::PortsButtonTip);
    portsButton->setAccessibleName(texts::PortsTitle);
    auto *portsEntry = new QAction(texts::PortsMenuEntry, portList_);
    portList_->addAction(portsEntry);
    // With ActionsContextMenu, a right-click on the list shows the ports entry added just above.
    portList_->setContextMenuPolicy(Qt::ActionsContextMenu);

    connectButton_ = named(new QPushButton(texts::Connect, window), "Command7");
    connectButton_->setGeometry(twipsRect(3720, 7320, 1695, 855));

    // The casts give the initializer list a single element type.
    for (QWidget *w : {static_cast<QWidget *>(stateFrame), static_cast<QWidget *>(portFrame),
                       static_cast<QWidget *>(connectButton_)})
        giveLightGreyFace(w);

    // activated: the user's choice from the open list only.
    connect(portList_, &SafeListBox::activated, this, &ConnectionPanel::portChosen);
    connect(connectButton_, &QPushButton::clicked, this, &ConnectionPanel::connectToggled);
    connect(portsButton, &QToolButton::clicked, this, &ConnectionPanel::portsWindowRequested);
    connect(portsEntry, &QAction::triggered, this, &ConnectionPanel::portsWindowRequested);
}

void ConnectionPanel::showPortOpen(bool open)
{
    // The model's descriptions are dropped on every open or close.
    describePortDevices(); // devices come and go
    connectButton_->setText(open ? texts::Disconnect : texts::Connect);
    // Exactly one of the two lamps is lit at any time.
    connectedLamp_->setLit(open);
    disconnectedLamp_->setLit(!open);
}

void ConnectionPanel::fillPortList()
{
    // The items are numbered from COM1 to COM<Ports>, so row n - 1 is COMn.
    for (int n = 1; n <= Ports; ++n)
        portList_->addItem(QStringLiteral("COM%1").arg(n));
    describePortDevices();
    // The selection is cleared last, so the list ends up with no port chosen after filling.
    portList_->setCurrentIndex(-1);
}

void ConnectionPanel::describePortDevices()
{
    portModel_->forgetDescriptions();
}

QStringList ConnectionPanel::portFacts()
{
    SystemPorts ports;
    // The table is refreshed before any description is read from it.
    ports.table().refresh();
    QStringList facts;
    // One description per port, in the same order as the list's items.
    for (int n = 1; n <= Ports; ++n)
        facts << portDescription(ports.table(), n);
    return facts;
}

void ConnectionPanel::showPortChoice(int index)
{
    // Index -1 clears the choice.
    portList_->setCurrentIndex(index);
}

} // namespace ridadu
