#include "ui/main/debug_panel.h"

#include "core/frame_format.h"
#include "core/texts.h"
#include "ui/common/dialogs.h"
#include "ui/common/hex_key_filter.h"
#include "ui/common/safe_list_box.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ridadu {

namespace {
constexpr int CaptionTop = 20;
constexpr int FieldTop = 38;

QLabel *captionAbove(QWidget *frame, const QString &text, QWidget *field, int left)
{
    auto *label = new QLabel(text, frame);
    label->move(left, CaptionTop);
    label->setBuddy(field);
    field->setAccessibleName(text);
    return label;
}

QLineEdit *hexField(QWidget *frame, const char *name, const QString &caption, int left)
{
    auto *field = new QLineEdit(frame);
    field->setObjectName(QLatin1String(name));
    field->setMaxLength(2); // holds for pasted text too
    field->setGeometry(left, FieldTop, 81, 22);
    HexKeyFilter::install(field);
    captionAbove(frame, caption, field, left);
    return field;
}
} // namespace

DebugPanel::DebugPanel(QWidget *window) : QObject(window)
{
    auto *frame = new QGroupBox(texts::DebugFrame, window);
    frame->setObjectName(QStringLiteral("Frame4"));
    frame->setGeometry(400, 462, 537, 84);

    QFont bold(QStringLiteral("Verdana"));
    bold.setPointSize(9);
    bold.setBold(true);

    chipList_ = new SafeListBox(frame);
    chipList_->setObjectName(QStringLiteral("CBX_DBGBD_SELECT"));
    chipList_->setFont(bold);
    for (int chip = 1; chip <= 8; ++chip)
        chipList_->addItem(QString::number(chip));
    chipList_->setCurrentIndex(-1);
    chipList_->setGeometry(8, FieldTop, 105, 22);
    captionAbove(frame, texts::ChipIndexLabel, chipList_, 8);

    deviceField_ = hexField(frame, "TT_DEVICE_ADDR", texts::SlaveAddrLabel, 121);
    registerField_ = hexField(frame, "TT_REG_ADDR", texts::RegAddrLabel, 210);
    valueField_ = hexField(frame, "TT_REG_VALUE", texts::ValueLabel, 299);

    auto *readButton = new QPushButton(texts::ReadButton, frame);
    readButton->setObjectName(QStringLiteral("CMD_DBG_RD"));
    readButton->setFont(bold);
    readButton->setGeometry(388, FieldTop - 1, 66, 25);
    auto *writeButton = new QPushButton(texts::WriteButton, frame);
    writeButton->setObjectName(QStringLiteral("CMD_DBG_WR"));
    writeButton->setFont(bold);
    writeButton->setGeometry(462, FieldTop - 1, 66, 25);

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
    if (chipList_->currentIndex() >= 0 && !deviceField_->text().isEmpty() &&
        !registerField_->text().isEmpty())
        return true;
    dialogs().message(chipList_->window(), texts::DebugFieldsMissing, texts::TitleError);
    return false;
}

void DebugPanel::showValue(int value)
{
    valueField_->setText(QString::number(value, 16).toUpper());
}

} // namespace ridadu
