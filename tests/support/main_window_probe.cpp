/*
 * Reads lamp state and finds crosspoint buttons in a MainWindow by walking its widgets.
 */
#include "support/main_window_probe.h"

#include "ui/common/lamp_widget.h"
#include "ui/main/lamp_grid.h"
#include "ui/main/main_window.h"

#include <QPushButton>

namespace ridadu::test {

QString litLamps(MainWindow &w)
{
    QString out;
    for (int o = 1; o <= LampGrid::Outputs; ++o) {
        int lit = 0;
        for (int i = 0; i < LampGrid::Inputs; ++i)
            if (w.lamps().row(o)[std::size_t(i)]->isLit())
                lit = lit * 10 + i + 1;
        // Inputs are counted from 1; a row with inputs 2 and 5 both lit gives 25.
        out += QString::number(lit);
    }
    return out;
}

QPushButton *gridButton(MainWindow &w, int index)
{
    // Matches the object name "Command1" and the "index" property; nullptr when no button matches.
    for (auto *b : w.findChildren<QPushButton *>(QStringLiteral("Command1")))
        if (b->property("index").toInt() == index)
            return b;
    return nullptr;
}

} // namespace ridadu::test
