#include "ui/main/debug_panel.h"

#include "core/frame_format.h"
#include "core/texts.h"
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

DebugPanel::DebugPanel(QWidget *window)
{
    Frame4 = new QGroupBox(texts::DebugFrame, window);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setGeometry(400, 462, 537, 84);

    QFont bold(QStringLiteral("Verdana"));
    bold.setPointSize(9);
    bold.setBold(true);

    CBX_DBGBD_SELECT = new SafeListBox(Frame4);
    CBX_DBGBD_SELECT->setObjectName(QStringLiteral("CBX_DBGBD_SELECT"));
    CBX_DBGBD_SELECT->setFont(bold);
    for (int chip = 1; chip <= 8; ++chip)
        CBX_DBGBD_SELECT->addItem(QString::number(chip));
    CBX_DBGBD_SELECT->setCurrentIndex(-1);
    CBX_DBGBD_SELECT->setGeometry(8, FieldTop, 105, 22);
    captionAbove(Frame4, texts::ChipIndexLabel, CBX_DBGBD_SELECT, 8);

    TT_DEVICE_ADDR = hexField(Frame4, "TT_DEVICE_ADDR", texts::SlaveAddrLabel, 121);
    TT_REG_ADDR = hexField(Frame4, "TT_REG_ADDR", texts::RegAddrLabel, 210);
    TT_REG_VALUE = hexField(Frame4, "TT_REG_VALUE", texts::ValueLabel, 299);

    CMD_DBG_RD = new QPushButton(texts::ReadButton, Frame4);
    CMD_DBG_RD->setObjectName(QStringLiteral("CMD_DBG_RD"));
    CMD_DBG_RD->setFont(bold);
    CMD_DBG_RD->setGeometry(388, FieldTop - 1, 66, 25);
    CMD_DBG_WR = new QPushButton(texts::WriteButton, Frame4);
    CMD_DBG_WR->setObjectName(QStringLiteral("CMD_DBG_WR"));
    CMD_DBG_WR->setFont(bold);
    CMD_DBG_WR->setGeometry(462, FieldTop - 1, 66, 25);
}

} // namespace ridadu
