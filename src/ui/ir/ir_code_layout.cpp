// Where the IR code editor's controls sit (client area 7590 x 5415 twips). The
// 8 x 8 block lies on a light orange panel, the "<" / ">" columns on a light green one.

#include "core/texts.h"
#include "ui/common/twips.h"
#include "ui/ir/ir_code_key_filter.h"
#include "ui/ir/ir_code_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace ridadu {

namespace {
// Box size and pitches in pixels: 40 - 36 leaves a 4-pixel gap between columns, and 25 - 22 leaves
// a 3-pixel gap between rows.
constexpr int BoxWidth = 36;
constexpr int BoxHeight = 22;
constexpr int ColumnPitch = 40;
constexpr int RowPitch = 25;
// Box rows start 22 pixels into a panel, below the 16-pixel column headings at y 3; GridLeft
// leaves room for the row labels, which run 58 pixels from x 4.
constexpr int FirstRowY = 22;
constexpr int GridLeft = 66;
constexpr int ArrowLeft = 4;

// Without auto-fill, the Window colour set here would not be painted behind the panel's children.
QWidget *panel(QWidget *parent, const QColor &colour, QRect geometry)
{
    auto *p = new QWidget(parent);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::WindowText, Qt::black); // the panels are light
    p->setPalette(pal);
    p->setAutoFillBackground(true);
    p->setGeometry(geometry);
    return p;
}

QLabel *label(QWidget *parent, const QString &text, QRect geometry,
              Qt::Alignment alignment = Qt::AlignCenter)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setAlignment(alignment);
    return l;
}

QLineEdit *plainBox(QWidget *parent, const char *name, const QString &accessibleName,
                    QRect geometry)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(accessibleName);
    box->setGeometry(geometry);
    return box;
}
} // namespace

void IrCodeWindow::buildControls()
{
    // The size is fixed because every control below sits at an absolute position and nothing would
    // follow a resize.
    setFixedSize(px(7590), px(5415));

    // The received-code boxes: nothing in this window fills or reads them.
    auto *received = new QGroupBox(texts::ReceiveCode, this);
    received->setGeometry(8, 4, 300, 44);
    label(received, texts::CustomCode, {8, 17, 88, BoxHeight}, Qt::AlignLeft | Qt::AlignVCenter);
    plainBox(received, "CstCode", texts::CustomCode, {96, 17, 56, BoxHeight});
    label(received, texts::DataCode, {162, 17, 72, BoxHeight}, Qt::AlignLeft | Qt::AlignVCenter);
    plainBox(received, "DataCode", texts::DataCode, {236, 17, 56, BoxHeight});

    auto *read = new QPushButton(texts::ReadCode, this);
    read->setObjectName(QStringLiteral("Command1"));
    read->setGeometry(324, 14, 82, 26);
    auto *write = new QPushButton(texts::WriteCode, this);
    write->setObjectName(QStringLiteral("Command2"));
    write->setGeometry(414, 14, 84, 26);
    // Auto-default is off, so pressing Enter in a code box does not click Read or Write.
    for (auto *b : {read, write})
        b->setAutoDefault(false);
    connect(read, &QPushButton::clicked, this, &IrCodeWindow::readCodes);
    connect(write, &QPushButton::clicked, this, &IrCodeWindow::writeCodes);

    auto *codes = new QGroupBox(texts::WaitToModifyCode, this);
    codes->setGeometry(8, 52, 490, 282);
    label(codes, texts::CustomCode, {10, 19, 88, BoxHeight}, Qt::AlignLeft | Qt::AlignVCenter);
    // The panel holds the heading row, eight box rows and a 4-pixel margin: 22 + 8 * 25 + 4 = 226.
    const int panelHeight = FirstRowY + 8 * RowPitch + 4;
    // The last grid column ends at 66 + 7 * 40 + 36 = 382, inside the 390-pixel panel.
    QWidget *block = panel(codes, QColor(255, 224, 192), {6, 48, 390, panelHeight});
    // The two arrow columns start at 4 and 44, so the second ends at 80, inside the 84-pixel
    // panel.
    QWidget *arrows = panel(codes, QColor(192, 255, 192), {400, 48, 84, panelHeight});
    for (int c = 0; c < 8; ++c)
        label(block, QString::number(c + 1), {GridLeft + c * ColumnPitch, 3, BoxWidth, 16});
    label(arrows, texts::IrPreviousColumn, {ArrowLeft, 3, BoxWidth, 16});
    label(arrows, texts::IrNextColumn, {ArrowLeft + ColumnPitch, 3, BoxWidth, 16});
    for (int r = 0; r < 8; ++r)
        label(block, texts::IrRowLabel.arg(r + 1), {4, FirstRowY + r * RowPitch, 58, BoxHeight},
              Qt::AlignLeft | Qt::AlignVCenter);

    // Created in index order, which is also the Tab order.
    for (int i = 0; i < ir::CodeBoxes; ++i) {
        QWidget *parent = codes;
        QRect place(100, 19, BoxWidth, BoxHeight);
        QString name = texts::CustomCode;
        // Index 0 is the custom code box beside its label in the group box. Indices 1 to 64 fill
        // the block row by row, so i = 10 gives row 1, column 1 at (106, 47). From 65 on, boxes
        // alternate "<" and ">" in each row, so i = 68 gives row 1, side 1 at (44, 47).
        if (i >= 1 && i <= 64) {
            const int r = (i - 1) / 8, c = (i - 1) % 8;
            parent = block;
            place = {GridLeft + c * ColumnPitch, FirstRowY + r * RowPitch, BoxWidth, BoxHeight};
            name = texts::IrRowLabel.arg(r + 1) + ' ' + QString::number(c + 1);
        } else if (i >= 65) {
            const int r = (i - 65) / 2, side = (i - 65) % 2;
            parent = arrows;
            place = {ArrowLeft + side * ColumnPitch, FirstRowY + r * RowPitch, BoxWidth, BoxHeight};
            name = texts::IrRowLabel.arg(r + 1) + ' ' +
                   (side == 0 ? texts::IrPreviousColumn : texts::IrNextColumn);
        }
        // Every code box gets the name "codetxt", and the window's focus filter checks that name
        // together with the index property.
        QLineEdit *box = plainBox(parent, "codetxt", name, place);
        // Control arrays share one object name; "index" tells the members apart.
        box->setProperty("index", i);
        // One code is two hex digits, so each box takes at most two characters.
        box->setMaxLength(2);
        box->setAlignment(Qt::AlignCenter);
        // Qt runs the filter installed last first, so the window sees each event before the shared
        // key filter does.
        IrCodeKeyFilter::install(box);
        box->installEventFilter(this);
        // Colouring, clearing and reading all reach a box through this array by its index.
        codeBoxes_[std::size_t(i)] = box;
    }

    auto *statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    // The status bar is placed by hand along the bottom 22 pixels, like every other control here.
    statusBar->setGeometry(0, px(5415) - 22, px(7590), 22);
    checkStatus_ = new QLabel(statusBar);
    checkStatus_->setObjectName(QStringLiteral("StatusBar1Panel1"));
    // Stretch 1 lets the label take the bar's whole width.
    statusBar->addWidget(checkStatus_, 1);
}

} // namespace ridadu
