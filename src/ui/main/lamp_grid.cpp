/*
 * Places one lamp per crosspoint in rows under the output panels and keeps them in rows_ by output
 * and input. showNames sets their tooltips and accessible names. showRouting clears a whole row
 * and lights the one lamp for the reported input.
 */
#include "ui/main/lamp_grid.h"

#include "model/io_names.h"
#include "ui/common/lamp_widget.h"
#include "ui/common/plain_tool_tip.h"
#include "ui/common/twips.h"

namespace ridadu {

namespace {
constexpr int LeftColumn = 6000;
constexpr int RightColumn = 10080;
constexpr std::array<int, 4> RowTops{840, 2400, 3960, 5520};
} // namespace

LampGrid::LampGrid(QWidget *parent)
{
    for (int o = 0; o < Outputs; ++o) {
        const int left = (o % 2 == 0) ? LeftColumn : RightColumn;
        const int top = RowTops[std::size_t(o / 2)];
        for (int i = 0; i < Inputs; ++i) {
            auto *lamp = new LampWidget(QColor(0x00, 0xFF, 0x00), parent);
            // Control arrays share one object name; "index" tells the members apart.
            lamp->setObjectName(QStringLiteral("Shape%1").arg(17 + o));
            lamp->setProperty("index", i);
            showToolTipAsPlainText(lamp);
            lamp->move(px(left + LampOffsets[std::size_t(i)]), px(top));
            rows_[std::size_t(o)][std::size_t(i)] = lamp;
        }
    }
    // Gives every lamp a generic accessible name before any names arrive.
    showNames(IoNames{});
}

void LampGrid::showNames(const IoNames &names)
{
    for (int o = 1; o <= Outputs; ++o) {
        for (int i = 1; i <= Inputs; ++i) {
            const QString named = namedCrosspoint(names, o, i);
            LampWidget *lamp = rows_[std::size_t(o - 1)][std::size_t(i - 1)];
            lamp->setAccessibleName(
                named.isEmpty() ? QStringLiteral("Output %1 from input %2").arg(o).arg(i) : named);
            lamp->setToolTip(named);
        }
    }
}

void LampGrid::showRouting(int output, int input)
{
    // An input outside 1..8 lights the first lamp rather than none; an unknown output changes
    // nothing.
    int lit = input - 1;
    if (lit > 7 || lit < 0)
        lit = 0;
    if (output < 1 || output > Outputs)
        return;
    Row &row = rows_[std::size_t(output - 1)];
    // The row is cleared first so a new route never leaves the old lamp lit.
    for (auto *lamp : row)
        lamp->setLit(false);
    row[std::size_t(lit)]->setLit(true);
}

} // namespace ridadu
