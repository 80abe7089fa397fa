/*
 * Builds the Debug frame: a chip list and three hex fields of at most two characters, each with a
 * caption above it, plus Read and Write buttons. A click first runs fieldsFilled, which needs a
 * chip and both addresses or else shows an error. It then emits the chip counted from 1 and the
 * fields' leading hex values; the receiver of the signals does the sending. showValue writes a
 * reported value back into the value field.
 */
#include "ui/main/debug_panel.h"

#include "core/frame_format.h"
#include "core/texts.h"
#include "ui/common/dialogs.h"
#include "ui/common/hex_key_filter.h"
#include "ui/common/safe_list_box.h"
#include "ui/common/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ridadu {

namespace {
// In twips, inside the frame.
constexpr int CaptionTop = 300;
constexpr int FieldTop = 570;
constexpr int FieldHeight = 330;
constexpr int ButtonHeight = 375;

// The label becomes the field's buddy, so its mnemonic moves focus to the field, and the same text
// names the field for screen readers.
QLabel *captionAbove(QWidget *frame, const QString &text, QWidget *field, int left)
{
    auto *label = new QLabel(text, frame);
    label->move(px(left), px(CaptionTop));
    label->setBuddy(field);
    field->setAccessibleName(text);
    return label;
}

QLineEdit *hexField(QWidget *frame, const char *name, const QString &caption, int left)
{
    auto *field = new QLineEdit(frame);
    field->setObjectName(QLatin1String(name));
    field->setMaxLength(2); // holds for pasted text too
    field->setGeometry(twipsRect(left, FieldTop, 1215, FieldHeight));
    HexKeyFilter::install(field);
    captionAbove(frame, caption, field, left);
    return field;
}
} // namespace

DebugPanel::DebugPanel(QWidget *window) : QObject(window)
{
    auto *frame = new QGroupBox(texts::DebugFrame, window);
    frame->setObjectName(QStringLiteral("Frame4"));
    frame->setGeometry(twipsRect(6000, 6930, 8055, 1260));

    QFont bold(QStringLiteral("Verdana"));
    bold.setPointSize(9);
    bold.setBold(true);

    chipList_ = new SafeListBox(frame);
    chipList_->setObjectName(QStringLiteral("CBX_DBGBD_SELECT"));
    chipList_->setFont(bold);
    for (int chip = 1; chip <= 8; ++chip)
        chipList_->addItem(QString::number(chip));
    // No chip is chosen at first, so a click before choosing one fails fieldsFilled.
    chipList_->setCurrentIndex(-1);
    chipList_->setGeometry(twipsRect(120, FieldTop, 1575, FieldHeight));
    captionAbove(frame, texts::ChipIndexLabel, chipList_, 120);

    deviceField_ = hexField(frame, "TT_DEVICE_ADDR", texts::SlaveAddrLabel, 1815);
    registerField_ = hexField(frame, "TT_REG_ADDR", texts::RegAddrLabel, 3150);
    valueField_ = hexField(frame, "TT_REG_VALUE", texts::ValueLabel, 4485);

    auto *readButton = new QPushButton(texts::ReadButton, frame);
    readButton->setObjectName(QStringLiteral("CMD_DBG_RD"));
    readButton->setFont(bold);
    // The buttons stand 15 twips above the fields because they are 45 twips taller.
    readButton->setGeometry(twipsRect(5820, FieldTop - 15, 990, ButtonHeight));
    auto *writeButton = new QPushButton(texts::WriteButton, frame);
    writeButton->setObjectName(QStringLiteral("CMD_DBG_WR"));
    writeButton->setFont(bold);
    writeButton->setGeometry(twipsRect(6930, FieldTop - 15, 990, ButtonHeight));

    connect(readButton, &QPushButton::clicked, this, [this] {
        if (fieldsFilled())
            emit readRequested(chipList_->currentIndex() + 1, leadingHexValue(deviceField_->text()),
                               leadingHexValue(registerField_->text()));
    });
    connect(writeButton, &QPushButton::clicked, this, [this] {
        if (fieldsFilled())
            emit writeRequested(
                chipList_->currentIndex() + 1, leadingHexValue(deviceField_->text()),
                leadingHexValue(registerField_->text()), leadingHexValue(valueField_->text()));
    });
}

bool DebugPanel::fieldsFilled()
{
    // The value field is not part of this check, even for Write.
    if (chipList_->currentIndex() >= 0 && !deviceField_->text().isEmpty() &&
        !registerField_->text().isEmpty())
        return true;
    dialogs().message(chipList_->window(), texts::DebugFieldsMissing, texts::TitleError);
    return false;
}

void DebugPanel::showValue(int value)
{
    // Upper-case hex with no prefix, so 171 shows as AB.
    valueField_->setText(QString::number(value, 16).toUpper());
}

} // namespace ridadu
