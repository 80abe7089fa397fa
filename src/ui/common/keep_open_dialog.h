#pragma once
// A window that holds the user's unsaved work or runs a transfer: Escape does
// not close it (QDialog's default would), only its close box does.

#include <QDialog>

namespace ridadu {

class KeepOpenDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace ridadu
