// The EDID window's controls and where they stand (twips).

#include "core/texts.h"
#include "model/edid_grid.h"
#include "ui/common/safe_text_edit.h"
#include "ui/common/twips.h"
#include "ui/edid/edid_set.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextLayout>
#include <QTimer>

namespace ridadu {

namespace {
constexpr int ClientWidth = 5760;
constexpr int ClientHeight = 6720;
constexpr int TimeOutMs = 2000;

QPushButton *makeButton(const QString &caption, const char *name, QWidget *parent, QRect where)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(where);
    b->setAutoDefault(false); // Enter in the grid is a line break, not a click
    return b;
}

// How high a line of the grid is: the text box lays out each line like this.
qreal gridLineHeight(const QFont &font)
{
    QTextLayout layout(QStringLiteral("00"), font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
    return line.height();
}

QLabel *makeLabel(const QString &text, QWidget *parent, QRect where, Qt::Alignment align)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(where);
    label->setAlignment(align);
    return label;
}
} // namespace

void EdidSet::createControls()
{
    setObjectName(QStringLiteral("EDIDSet"));
    setWindowTitle(texts::EdidCaption);
    setFixedSize(px(ClientWidth), px(ClientHeight));

    // Headers and grid share one font, so "00  01 ..." above lines up with the values.
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(10);

    Text1 = new SafeTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(540, 360, 5100, 4290));
    Text1->setFont(arial);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setAccessibleName(QStringLiteral("EDID hex grid"));

    // Where the grid's first character and first line sit inside the box.
    const int inset = Text1->frameWidth() + int(Text1->document()->documentMargin());
    const QRect grid = Text1->geometry();
    columnHeader_ = makeLabel(texts::EdidColumnHeader, this,
                              QRect(grid.left() + inset, px(120), grid.width() - inset, px(225)),
                              Qt::AlignLeft | Qt::AlignVCenter);
    columnHeader_->setFont(arial);
    // One label per line, spaced as the grid spaces its lines.
    const qreal lineStep = gridLineHeight(arial);
    for (int row = 0; row < 16; ++row) {
        const int top = grid.top() + inset + int(row * lineStep);
        auto *label = makeLabel(hexByte(std::uint8_t(row * 16)), this,
                                QRect(px(120), top, grid.left() - px(120) - 4, int(lineStep)),
                                Qt::AlignRight | Qt::AlignVCenter);
        label->setFont(arial);
        rowHeader_[std::size_t(row)] = label;
    }

    auto *frame = new QGroupBox(texts::PortSelect, this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twipsRect(120, 4710, 3120, 1050));
    for (int i = 0; i < int(Option1.size()); ++i) {
        auto *option = new QRadioButton(QString::number(i + 1), frame);
        // Control arrays share one object name; "index" tells the members apart.
        option->setObjectName(QStringLiteral("Option1"));
        option->setProperty("index", i);
        option->setAccessibleName(QStringLiteral("Input port %1").arg(i + 1));
        option->setGeometry(twipsRect(180 + (i % 4) * 720, 330 + (i / 4) * 360, 720, 300));
        Option1[std::size_t(i)] = option;
        connect(option, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }

    Command1 = makeButton(texts::OpenEdid, "Command1", this, twipsRect(3420, 4800, 1080, 375));
    Command5 = makeButton(texts::SaveAs, "Command5", this, twipsRect(4560, 4800, 1080, 375));
    DownloadBtn =
        makeButton(texts::Download, "DownloadBtn", this, twipsRect(3420, 5280, 1080, 375));
    ReadEDIDBtn =
        makeButton(texts::ReadEdid, "ReadEDIDBtn", this, twipsRect(4560, 5280, 1080, 375));

    makeLabel(texts::ProgressStart, this, twipsRect(120, 5865, 360, 300),
              Qt::AlignLeft | Qt::AlignVCenter);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(twipsRect(540, 5865, 4560, 300));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    makeLabel(texts::ProgressEnd, this, twipsRect(5100, 5865, 540, 300),
              Qt::AlignRight | Qt::AlignVCenter);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setGeometry(twipsRect(0, 6375, ClientWidth, 345));
    StatusBar1->setSizeGripEnabled(false);
    statusPanel_ = new QLabel(StatusBar1);
    statusPanel_->setObjectName(QStringLiteral("Panel1"));
    StatusBar1->addWidget(statusPanel_, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(TimeOutMs);
    // It fires once per chunk sent; its handler shows a box, which must not be
    // followed by another tick while it is up.
    Timer1->setSingleShot(true);

    connect(Command1, &QPushButton::clicked, this, &EdidSet::Command1_Click);
    connect(Command5, &QPushButton::clicked, this, &EdidSet::Command5_Click);
    connect(DownloadBtn, &QPushButton::clicked, this, &EdidSet::DownloadBtn_Click);
    connect(ReadEDIDBtn, &QPushButton::clicked, this, &EdidSet::ReadEDIDBtn_Click);
    connect(Timer1, &QTimer::timeout, this, &EdidSet::Timer1_Timer);
}

} // namespace ridadu
