#pragma once
// IrSet, the IR code editor: one custom code, an 8 x 8 block and the "<" / ">"
// columns. "Write Code" checks every code and sends the custom code; "Read Code"
// clears the boxes and asks the device for its codes.

#include "model/ir_code_checks.h"

#include "ui/common/keep_open_dialog.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace ridadu {

class DevicePort;

class IrSet : public KeepOpenDialog {
    Q_OBJECT
public:
    IrSet(DevicePort &port, QWidget *parent = nullptr);

    void Command1_Click(); // "Read Code"
    void Command2_Click(); // "Write Code"

    // The first status panel, where the check messages appear.
    QString statusText() const;

protected:
    // A code box that gets the focus turns white again.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void setBoxColour(int index, ir::BoxColour colour);
    void send(const QByteArray &line);

    DevicePort &port_;
    std::array<QLineEdit *, ir::CodeBoxes> codetxt{};
    ir::BoxColours colours_{};
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QLineEdit *CstCode = nullptr;
    QLineEdit *DataCode = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *statusPanel1 = nullptr;
};

} // namespace ridadu
