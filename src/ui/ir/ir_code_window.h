#pragma once
// IrCodeWindow, the IR code editor: one custom code, an 8 x 8 block and the
// "<" / ">" columns. "Write Code" checks every code and sends the custom code;
// "Read Code" clears the boxes and asks the device for its codes.

#include "model/ir_code_checks.h"

#include "ui/common/keep_open_dialog.h"

#include <array>

class QLabel;
class QLineEdit;

namespace ridadu {

class DevicePort;

class IrCodeWindow : public KeepOpenDialog {
    Q_OBJECT
public:
    IrCodeWindow(DevicePort &port, QWidget *parent = nullptr);

    // The first status panel, where the check messages appear.
    QString statusText() const;

protected:
    // A code box that gets the focus turns white again.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void readCodes();
    void writeCodes();
    void setBoxColour(int index, ir::BoxColour colour);
    void send(const QByteArray &line);

    DevicePort &port_;
    std::array<QLineEdit *, ir::CodeBoxes> codeBoxes_{};
    ir::BoxColours colours_{};
    QLabel *checkStatus_ = nullptr;
};

} // namespace ridadu
