#pragma once
// The row below the crosspoint grid: "All:", "Recall:" and "Save:" lists and
// the "Reset" button. Widgets only; the main window handles the choices.

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace ridadu {

struct SelectorRow {
    explicit SelectorRow(QWidget *window);

    QLabel *Label5;
    QComboBox *PortCmb;
    QLabel *Label14;
    QComboBox *Combo2;
    QLabel *Label15;
    QComboBox *Combo3;
    QPushButton *CMD_RESET;
};

} // namespace ridadu
