#include "ui/main/connection_panel.h"

#include "core/serial_link.h"
#include "core/texts.h"
#include "ui/common/lamp_widget.h"
#include "ui/common/safe_list_box.h"
#include "ui/common/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace ridadu {

namespace {
void giveLightGreyFace(QWidget *w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    pal.setColor(QPalette::Button, QColor(0xE0, 0xE0, 0xE0));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

ConnectionPanel::ConnectionPanel(QWidget *window)
{
    Frame2 = named(new QGroupBox(texts::ConnectState, window), "Frame2");
    Frame2->setGeometry(twipsRect(120, 7200, 1695, 975));
    Shape15 = named(new LampWidget(QColor(0x00, 0xFF, 0x00), Frame2), "Shape15");
    Shape15->move(px(120), px(240));
    Shape15->setAccessibleName(texts::Connected);
    Label6 = named(new QLabel(texts::Connected, Frame2), "Label6");
    Label6->move(px(480), px(240));
    Shape16 = named(new LampWidget(QColor(0xFF, 0x00, 0x00), Frame2), "Shape16");
    Shape16->move(px(120), px(600));
    Shape16->setAccessibleName(texts::Disconnect);
    Label7 = named(new QLabel(texts::Disconnect, Frame2), "Label7");
    Label7->move(px(480), px(600));

    Frame3 = named(new QGroupBox(texts::ComSelect, window), "Frame3");
    Frame3->setGeometry(twipsRect(1920, 7200, 1575, 975));
    Combo1 = named(new SafeListBox(Frame3), "Combo1");
    Combo1->move(px(240), px(360));
    Combo1->setFixedWidth(px(1095));
    Combo1->setAccessibleName(texts::ComSelect);

    Command7 = named(new QPushButton(texts::Connect, window), "Command7");
    Command7->setGeometry(twipsRect(3720, 7320, 1695, 855));

    for (QWidget *w : {static_cast<QWidget *>(Frame2), static_cast<QWidget *>(Frame3),
                       static_cast<QWidget *>(Command7)})
        giveLightGreyFace(w);
}

void ConnectionPanel::showPortOpen(bool open)
{
    Command7->setText(open ? texts::Disconnect : texts::Connect);
    Shape15->setLit(open);
    Shape16->setLit(!open);
}

void ConnectionPanel::fillPortList()
{
    for (int n = 1; n <= 10; ++n) {
        Combo1->addItem(QStringLiteral("COM%1").arg(n));
        Combo1->setItemData(n - 1, SerialLink::devicePathFor(n), Qt::ToolTipRole);
    }
    Combo1->setCurrentIndex(-1); // nothing chosen until the stored choice is restored
}

} // namespace ridadu
