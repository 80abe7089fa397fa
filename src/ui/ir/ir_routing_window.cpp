/*
 * Builds the IR routing dialog in code and turns every user action into one line sent on the
 * DevicePort. Eight dark blue blocks, two per row on a grey backdrop, each carry a number label,
 * eight circles and eight numbered buttons. An all-blocks list and a status button sit below them.
 * The window keeps only the port reference and the list pointer, because each button's block and
 * port travel in its click lambda.
 */
#include "ui/ir/ir_routing_window.h"

#include "core/texts.h"
#include "session/device_port.h"
#include "ui/common/dialogs.h"
#include "ui/common/safe_list_box.h"
#include "ui/ir/shape_widget.h"

#include <QLabel>
#include <QPushButton>

namespace ridadu {

namespace {
const QColor DarkBlue(0, 0, 192);
const QColor Grey(192, 192, 192);

constexpr int Blocks = 8;
constexpr int PortsPerBlock = 8;
constexpr int AllBlocks = 8; // the block number that addresses every block at once

constexpr int BlockWidth = 220;
constexpr int BlockHeight = 72;
constexpr int ButtonPitch = 26;
constexpr int ButtonSize = 24;
constexpr int CircleSize = 12;

// Blocks sit two per row, 232 pixels apart across and 80 down, so block 5 lands at (248, 176).
QRect blockRect(int g)
{
    return {16 + (g % 2) * 232, 16 + (g / 2) * 80, BlockWidth, BlockHeight};
}

// "srp 1 2": block (0..7, or AllBlocks) and IR port (0..7), in decimal.
QByteArray routeLine(int block, int port)
{
    // Block and port go out as decimal numbers separated by single spaces, so (8, 0) gives "srp 8
    // 0".
    return "srp " + QByteArray::number(block) + ' ' + QByteArray::number(port);
}
} // namespace

IrRoutingWindow::IrRoutingWindow(DevicePort &port, QWidget *parent) : QDialog(parent), port_(port)
{
    setObjectName(QStringLiteral("IRMatrix"));
    setWindowTitle(texts::IrMatrixCaption);
    setFixedSize(480, 376);
    buildControls();
    // Loading fills the list and sends nothing.
    for (int p = 1; p <= PortsPerBlock; ++p)
        routeAllList_->addItem(texts::IrPortItem.arg(p));
    // Index -1 leaves no port shown, so routeAllBlocks has nothing to send until the user picks
    // one.
    routeAllList_->setCurrentIndex(-1);
}

void IrRoutingWindow::buildControls()
{
    // Created first, so the backdrop lies beneath every later sibling.
    auto *back = new ShapeWidget(ShapeWidget::Kind::RoundedRectangle, Grey, Grey, this);
    back->setGeometry(8, 8, 464, 328);

    for (int g = 0; g < Blocks; ++g) {
        const QRect r = blockRect(g);
        auto *shape =
            new ShapeWidget(ShapeWidget::Kind::RoundedRectangle, DarkBlue, DarkBlue, this);
        shape->setObjectName(QStringLiteral("Shape1"));
        shape->setProperty("index", g);
        shape->setGeometry(r);

        auto *label = new QLabel(QString::number(g + 1), this);
        label->setObjectName(QStringLiteral("Label1"));
        label->setProperty("index", g);
        label->setAlignment(Qt::AlignCenter);
        // The number label is 40 pixels wide and centred horizontally over the top of its block.
        label->setGeometry(r.center().x() - 20, r.top() + 4, 40, 16);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::yellow);
        pal.setColor(QPalette::Window, DarkBlue);
        label->setPalette(pal);

        for (int k = 0; k < PortsPerBlock; ++k) {
            // The index is 8g + k, so block 2, button 3 gives 19.
            const int i = PortsPerBlock * g + k;
            // The last button, k = 7, starts at 190 and ends at 214, inside the block's 220
            // pixels.
            const int x = r.left() + 8 + k * ButtonPitch;
            // Unlit for good: the device's answer to "ims" is not read here.
            auto *circle = new ShapeWidget(ShapeWidget::Kind::Circle, Qt::white, QColor(), this);
            circle->setObjectName(QStringLiteral("Shape2"));
            circle->setProperty("index", i);
            // An offset of (24 - 12) / 2 = 6 centres the circle above its button.
            circle->setGeometry(x + (ButtonSize - CircleSize) / 2, r.top() + 24, CircleSize,
                                CircleSize);

            auto *button = new QPushButton(QString::number(k + 1), this);
            button->setObjectName(QStringLiteral("Command1"));
            button->setProperty("index", i);
            button->setAccessibleName(texts::IrRouteButtonName.arg(g + 1).arg(k + 1));
            button->setAutoDefault(false);
            button->setGeometry(x, r.top() + 40, ButtonSize, ButtonSize);
            // Each lambda captures its own index, so one slot serves every button.
            connect(button, &QPushButton::clicked, this, [this, i] { routeBlock(i); });
        }
    }

    auto *allLabel = new QLabel(texts::IrAll, this);
    allLabel->setObjectName(QStringLiteral("Label2"));
    allLabel->setGeometry(16, 344, 34, 24);
    routeAllList_ = new SafeListBox(this);
    routeAllList_->setObjectName(QStringLiteral("Combo1"));
    routeAllList_->setAccessibleName(texts::IrAll);
    routeAllList_->setGeometry(52, 344, 120, 24);
    // The buddy lets the label's mnemonic move focus to the list.
    allLabel->setBuddy(routeAllList_);
    // activated: only a pick the user makes sends.
    connect(routeAllList_, &QComboBox::activated, this, &IrRoutingWindow::routeAllBlocks);
    auto *status = new QPushButton(texts::IrStatus, this);
    status->setObjectName(QStringLiteral("Command2"));
    status->setAutoDefault(false);
    status->setGeometry(184, 344, 80, 24);
    connect(status, &QPushButton::clicked, this, &IrRoutingWindow::requestStatus);
}

void IrRoutingWindow::send(const QByteArray &line)
{
    // A failed send shows an error message; nothing is retried.
    if (!port_.sendText(line))
        dialogs().message(this, texts::OpenPortFail, texts::TitleError);
}

void IrRoutingWindow::routeBlock(int index)
{
    // The index splits back into block and port, so 19 gives "srp 2 3".
    send(routeLine(index / PortsPerBlock, index % PortsPerBlock));
}

void IrRoutingWindow::routeAllBlocks()
{
    // The guard keeps the -1 left by the constructor from being sent as a port number.
    if (routeAllList_->currentIndex() >= 0)
        send(routeLine(AllBlocks, routeAllList_->currentIndex()));
}

void IrRoutingWindow::requestStatus()
{
    send(QByteArrayLiteral("ims"));
}

} // namespace ridadu
