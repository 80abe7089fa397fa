#include "ui/main/selector_row.h"

#include "core/texts.h"
#include "ui/common/safe_list_box.h"

#include <QLabel>
#include <QPushButton>

namespace ridadu {

namespace {
constexpr int RowTop = 430;
constexpr int BoxWidth = 73;

// A caption with its list to the right; the list is filled with prefix1..prefix8
// and starts with nothing chosen.
SafeListBox *captionedList(QWidget *window, const QString &caption, const char *labelName,
                           const char *boxName, const QString &prefix, int left, QLabel *&label)
{
    label = new QLabel(caption, window);
    label->setObjectName(QLatin1String(labelName));
    label->adjustSize();
    label->move(left, RowTop + 3);
    auto *box = new SafeListBox(window);
    box->setObjectName(QLatin1String(boxName));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    box->setFont(font);
    for (int k = 1; k <= 8; ++k)
        box->addItem(prefix + QString::number(k));
    box->setCurrentIndex(-1);
    box->setGeometry(left + label->width() + 4, RowTop, BoxWidth, 22);
    label->setBuddy(box);
    box->setAccessibleName(caption);
    return box;
}
} // namespace

SelectorRow::SelectorRow(QWidget *window)
{
    PortCmb = captionedList(window, texts::AllLabel, "Label5", "PortCmb", texts::InputPrefix, 400,
                            Label5);
    Combo2 = captionedList(window, texts::RecallLabel, "Label14", "Combo2", texts::ModePrefix, 520,
                           Label14);
    Combo3 = captionedList(window, texts::SaveLabel, "Label15", "Combo3", texts::ModePrefix, 655,
                           Label15);
    CMD_RESET = new QPushButton(texts::ResetButton, window);
    CMD_RESET->setObjectName(QStringLiteral("CMD_RESET"));
    CMD_RESET->setGeometry(Combo3->geometry().right() + 12, RowTop - 1, 65, 25);
}

} // namespace ridadu
