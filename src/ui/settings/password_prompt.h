#pragma once
// PASSWORD, the prompt behind "Unlock": compares the entry with the unlock
// password and writes the verdict into the settings window's pswd.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ridadu {

class Setting;

class PASSWORD : public QDialog {
    Q_OBJECT
public:
    explicit PASSWORD(Setting &owner);

    void Command1_Click(); // "OK"
    void Command2_Click(); // "Cancel": pswd stays as it was

private:
    Setting &owner_;
    QLabel *Label1;
    QLineEdit *Text1;
    QPushButton *Command1;
    QPushButton *Command2;
};

} // namespace ridadu
