// The EDID window's controls and where they stand (twips).

#include "core/hex_text.h"
#include "core/texts.h"
#include "model/edid_grid.h"
#include "ui/common/safe_text_edit.h"
#include "ui/common/twips.h"
#include "ui/edid/edid_window.h"

#include <QCheckBox>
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
// The grid's part keeps its place; the summary panel stands to its right.
constexpr int GridPartWidth = 5760;
constexpr int SummaryWidth = 6600;
constexpr int ClientWidth = GridPartWidth + SummaryWidth + 120;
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

void EdidWindow::createControls()
{
    setObjectName(QStringLiteral("EDIDSet"));
    setWindowTitle(texts::EdidCaption);
    setFixedSize(px(ClientWidth), px(ClientHeight));

    // Headers and grid share one font, so "00  01 ..." above lines up with the values.
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(10);

    grid_ = new SafeTextEdit(this);
    grid_->setObjectName(QStringLiteral("Text1"));
    grid_->setGeometry(twipsRect(540, 360, 5100, 4290));
    grid_->setFont(arial);
    grid_->setLineWrapMode(QPlainTextEdit::NoWrap);
    grid_->setTabChangesFocus(true); // a tab is never part of the grid's text
    grid_->setAccessibleName(QStringLiteral("EDID hex grid"));

    // Where the grid's first character and first line sit inside the box.
    const int inset = grid_->frameWidth() + int(grid_->document()->documentMargin());
    const QRect grid = grid_->geometry();
    auto *columnHeader =
        makeLabel(texts::EdidColumnHeader, this,
                  QRect(grid.left() + inset, px(120), grid.width() - inset, px(225)),
                  Qt::AlignLeft | Qt::AlignVCenter);
    columnHeader->setFont(arial);
    // One label per line, spaced as the grid spaces its lines.
    const qreal lineStep = gridLineHeight(arial);
    for (int row = 0; row < 16; ++row) {
        const int top = grid.top() + inset + int(row * lineStep);
        auto *label = makeLabel(hexByte(std::uint8_t(row * 16)), this,
                                QRect(px(120), top, grid.left() - px(120) - 4, int(lineStep)),
                                Qt::AlignRight | Qt::AlignVCenter);
        label->setFont(arial);
    }

    auto *frame = new QGroupBox(texts::PortSelect, this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twipsRect(120, 4710, 3120, 1050));
    for (int i = 0; i < int(inputOptions_.size()); ++i) {
        auto *option = new QRadioButton(QString::number(i + 1), frame);
        // Control arrays share one object name; "index" tells the members apart.
        option->setObjectName(QStringLiteral("Option1"));
        option->setProperty("index", i);
        option->setAccessibleName(QStringLiteral("Input port %1").arg(i + 1));
        option->setGeometry(twipsRect(180 + (i % 4) * 720, 330 + (i / 4) * 360, 720, 300));
        inputOptions_[std::size_t(i)] = option;
        connect(option, &QRadioButton::clicked, this, [this, i] { chooseInput(i); });
    }

    openButton_ = makeButton(texts::OpenEdid, "Command1", this, twipsRect(3420, 4800, 1080, 375));
    saveButton_ = makeButton(texts::SaveAs, "Command5", this, twipsRect(4560, 4800, 1080, 375));
    downloadButton_ =
        makeButton(texts::Download, "DownloadBtn", this, twipsRect(3420, 5280, 1080, 375));
    readButton_ =
        makeButton(texts::ReadEdid, "ReadEDIDBtn", this, twipsRect(4560, 5280, 1080, 375));

    makeLabel(texts::ProgressStart, this, twipsRect(120, 5865, 360, 300),
              Qt::AlignLeft | Qt::AlignVCenter);
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setGeometry(twipsRect(540, 5865, 4560, 300));
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);
    makeLabel(texts::ProgressEnd, this, twipsRect(5100, 5865, 540, 300),
              Qt::AlignRight | Qt::AlignVCenter);

    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar_->setGeometry(twipsRect(0, 6375, ClientWidth, 345));
    statusBar_->setSizeGripEnabled(false);
    statusPanel_ = new QLabel(statusBar_);
    statusPanel_->setObjectName(QStringLiteral("Panel1"));
    statusBar_->addWidget(statusPanel_, 1);

    summary_ = new QPlainTextEdit(this);
    summary_->setObjectName(QStringLiteral("EdidSummary"));
    summary_->setGeometry(twipsRect(GridPartWidth, 120, SummaryWidth, 5040));
    summary_->setReadOnly(true);
    summary_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    summary_->setAccessibleName(QStringLiteral("EDID summary"));
    fixChecksumsButton_ = makeButton(texts::FixChecksums, "FixChecksums", this,
                                     twipsRect(GridPartWidth, 5280, 1680, 375));
    compareButton_ = makeButton(texts::Compare, "Compare", this,
                                twipsRect(GridPartWidth + 1800, 5280, 1320, 375));
    verifyBox_ = new QCheckBox(texts::Verify, this);
    verifyBox_->setObjectName(QStringLiteral("Verify"));
    verifyBox_->setGeometry(twipsRect(GridPartWidth + 3240, 5280, 1320, 375));
    verifyBox_->setToolTip(QStringLiteral("After a download, read the input back and compare"));

    timeOutTimer_ = new QTimer(this);
    timeOutTimer_->setObjectName(QStringLiteral("Timer1"));
    timeOutTimer_->setInterval(TimeOutMs);
    // It fires once per chunk sent; its handler shows a box, which must not be
    // followed by another tick while it is up.
    timeOutTimer_->setSingleShot(true);

    connect(openButton_, &QPushButton::clicked, this, &EdidWindow::openFile);
    connect(saveButton_, &QPushButton::clicked, this, &EdidWindow::saveFile);
    connect(downloadButton_, &QPushButton::clicked, this, &EdidWindow::startDownload);
    connect(readButton_, &QPushButton::clicked, this, &EdidWindow::startRead);
    connect(timeOutTimer_, &QTimer::timeout, this, &EdidWindow::timeOutElapsed);
}

} // namespace ridadu
