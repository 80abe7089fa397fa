/*
 * Builds the IR routing dialog by hand: a grey backdrop and eight dark blue blocks, two per row.
 * Each block has a number label, eight circles and eight numbered buttons, and an all-blocks list
 * and a status button sit below. A button click, a user pick from the list and the status button
 * each become one text line on the DevicePort through send, and irRouteLine formats the route
 * lines. Siblings are created back to front, so each one stacks above those made before it.
 */
#include "ui/ir/ir_matrix_window.h"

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

constexpr int BlockWidth = 220;
constexpr int BlockHeight = 72;
constexpr int ButtonPitch = 26;
constexpr int ButtonSize = 24;
constexpr int CircleSize = 12;

// Blocks sit two per row, 232 pixels apart across and 80 down, so g = 3 lands at (248, 96).
QRect blockRect(int g)
{
    return {16 + (g % 2) * 232, 16 + (g / 2) * 80, BlockWidth, BlockHeight};
}
} // namespace

QByteArray irRouteLine(int block, int port)
{
    // Block and port go out as decimal numbers separated by single spaces, so (2, 5) gives "srp 2
    // 5".
    return "srp " + QByteArray::number(block) + ' ' + QByteArray::number(port);
}

IRMatrix::IRMatrix(DevicePort &port, QWidget *parent) : QDialog(parent), port_(port)
{
    setObjectName(QStringLiteral("IRMatrix"));
    setWindowTitle(texts::IrMatrixCaption);
    setFixedSize(480, 376);
    buildControls();
    // Loading fills the list and sends nothing.
    for (int p = 1; p <= 8; ++p)
        Combo1->addItem(texts::IrPortItem.arg(p));
    // Index -1 leaves no port shown until the user picks one.
    Combo1->setCurrentIndex(-1);
}

void IRMatrix::buildControls()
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
        Shape1[std::size_t(g)] = shape;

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
        Label1[std::size_t(g)] = label;

        for (int k = 0; k < 8; ++k) {
            // i = 8g + k is the index Command1_Click splits back apart, so g = 2 and k = 3 give
            // 19.
            const int i = 8 * g + k;
            // The last button, k = 7, starts 8 + 7 * 26 = 190 pixels into the block and ends at
            // 214, inside the 220-pixel width.
            const int x = r.left() + 8 + k * ButtonPitch;
            // Unlit for good: the device's answer to "ims" is not read here.
            auto *circle = new ShapeWidget(ShapeWidget::Kind::Circle, Qt::white, QColor(), this);
            circle->setObjectName(QStringLiteral("Shape2"));
            circle->setProperty("index", i);
            // An offset of (24 - 12) / 2 = 6 centres the circle above its button.
            circle->setGeometry(x + (ButtonSize - CircleSize) / 2, r.top() + 24, CircleSize,
                                CircleSize);
            Shape2[std::size_t(i)] = circle;

            auto *button = new QPushButton(QString::number(k + 1), this);
            button->setObjectName(QStringLiteral("Command1"));
            button->setProperty("index", i);
            button->setAccessibleName(texts::IrRouteButtonName.arg(g + 1).arg(k + 1));
            button->setAutoDefault(false);
            button->setGeometry(x, r.top() + 40, ButtonSize, ButtonSize);
            // Each lambda captures its own index, so one slot serves all 64 buttons.
            connect(button, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
            Command1[std::size_t(i)] = button;
        }
    }

    Label2 = new QLabel(texts::IrAll, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(16, 344, 34, 24);
    Combo1 = new SafeListBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setAccessibleName(texts::IrAll);
    Combo1->setGeometry(52, 344, 120, 24);
    // The buddy lets the label's mnemonic move focus to the list.
    Label2->setBuddy(Combo1);
    // activated: only a pick the user makes sends.
    connect(Combo1, &QComboBox::activated, this, &IRMatrix::Combo1_Click);
    Command2 = new QPushButton(texts::IrStatus, this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    Command2->setGeometry(184, 344, 80, 24);
    connect(Command2, &QPushButton::clicked, this, &IRMatrix::Command2_Click);
}

void IRMatrix::send(const QByteArray &line)
{
    // A failed send shows an error message; nothing is retried.
    if (!port_.sendText(line))
        dialogs().message(this, texts::OpenPortFail, texts::TitleError);
}

void IRMatrix::Command1_Click(int index)
{
    // The index splits back into block and port, so 19 gives "srp 2 3".
    send(irRouteLine(index / 8, index % 8));
}

void IRMatrix::Combo1_Click()
{
    // The guard keeps -1, the state the constructor leaves, from being sent as a port.
    if (Combo1->currentIndex() >= 0)
        send(irRouteLine(AllBlocks, Combo1->currentIndex()));
}

void IRMatrix::Command2_Click()
{
    send(QByteArrayLiteral("ims"));
}

} // namespace ridadu
