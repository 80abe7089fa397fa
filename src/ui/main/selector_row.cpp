/*
 * Builds the row of three captioned lists and a Reset button, placed in twips converted through
 * px, and passes the user's choices on as SelectorRow signals. Each list's 0-based activated index
 * is turned into a 1-based number before it is emitted. Reset's click is forwarded unchanged. The
 * row and its widgets are all children of the window.
 */
#include "ui/main/selector_row.h"

#include "core/texts.h"
#include "ui/common/safe_list_box.h"
#include "ui/common/twips.h"

#include <QLabel>
#include <QPushButton>

namespace ridadu {

namespace {
// In twips.
constexpr int RowTop = 6450;
// Size of each list, in twips like RowTop.
constexpr int BoxWidth = 1095;
constexpr int BoxHeight = 330;

// A caption with its list to the right; the list is filled with prefix1..prefix8
// and starts with nothing chosen.
SafeListBox *captionedList(QWidget *window, const QString &caption, const char *labelName,
                           const char *boxName, const QString &prefix, int left)
{
    auto *label = new QLabel(caption, window);
    label->setObjectName(QLatin1String(labelName));
    label->adjustSize();
    // The caption's top is 45 twips below the row top, which the list itself uses.
    label->move(px(left), px(RowTop + 45));
    auto *box = new SafeListBox(window);
    box->setObjectName(QLatin1String(boxName));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    box->setFont(font);
    for (int k = 1; k <= 8; ++k)
        box->addItem(prefix + QString::number(k));
    // An index of -1 leaves the list blank until the user picks an entry.
    box->setCurrentIndex(-1);
    // The list starts 60 twips right of the caption's measured width, so a longer caption pushes
    // its list right. adjustSize above must run first so that width() fits the text.
    box->setGeometry(px(left) + label->width() + px(60), px(RowTop), px(BoxWidth), px(BoxHeight));
    label->setBuddy(box);
    box->setAccessibleName(caption);
    return box;
}
} // namespace

SelectorRow::SelectorRow(QWidget *window) : QObject(window)
{
    auto *routeAllList =
        captionedList(window, texts::AllLabel, "Label5", "PortCmb", texts::InputPrefix, 6000);
    auto *recallList =
        captionedList(window, texts::RecallLabel, "Label14", "Combo2", texts::ModePrefix, 7800);
    auto *saveList =
        captionedList(window, texts::SaveLabel, "Label15", "Combo3", texts::ModePrefix, 9825);
    auto *resetButton = new QPushButton(texts::ResetButton, window);
    resetButton->setObjectName(QStringLiteral("CMD_RESET"));
    // Reset sits 180 twips right of the Save list's right edge and 15 twips above the row top.
    resetButton->setGeometry(saveList->geometry().right() + px(180), px(RowTop - 15), px(975),
                             px(375));

    // activated: the user's choice from the open list only; entries count from 1.
    connect(routeAllList, &SafeListBox::activated, this,
            [this](int index) { emit routeAllChosen(index + 1); });
    // For example, picking the third entry, prefix3, gives index 2 and emits 3.
    connect(recallList, &SafeListBox::activated, this,
            [this](int index) { emit recallChosen(index + 1); });
    connect(saveList, &SafeListBox::activated, this,
            [this](int index) { emit saveChosen(index + 1); });
    connect(resetButton, &QPushButton::clicked, this, &SelectorRow::resetClicked);
}

} // namespace ridadu
