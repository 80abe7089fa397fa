#pragma once
// The row below the crosspoint grid: "All:", "Recall:" and "Save:" lists and
// the "Reset" button. Widgets only; the main window handles the choices.

class QLabel;
class QPushButton;
class QWidget;

namespace ridadu {

class SafeListBox;

struct SelectorRow {
    explicit SelectorRow(QWidget *window);

    QLabel *Label5;
    SafeListBox *PortCmb;
    QLabel *Label14;
    SafeListBox *Combo2;
    QLabel *Label15;
    SafeListBox *Combo3;
    QPushButton *CMD_RESET;
};

} // namespace ridadu
