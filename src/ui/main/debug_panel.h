#pragma once
// The "Debug" frame: chip, slave address, register address and value, with
// Read and Write. Widgets, and the rule by which a field's hex text is read.

#include <QString>

#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ridadu {

class SafeListBox;

struct DebugPanel {
    explicit DebugPanel(QWidget *window);

    QGroupBox *Frame4;
    SafeListBox *CBX_DBGBD_SELECT;
    QLineEdit *TT_DEVICE_ADDR;
    QLineEdit *TT_REG_ADDR;
    QLineEdit *TT_REG_VALUE;
    QPushButton *CMD_DBG_RD;
    QPushButton *CMD_DBG_WR;
};

} // namespace ridadu
