#pragma once
// PasswordPrompt, behind "Unlock": compares the entry with the unlock password
// and writes the verdict into the settings window.

#include <QDialog>

class QLineEdit;

namespace ridadu {

class SettingsWindow;

class PasswordPrompt : public QDialog {
    Q_OBJECT
public:
    explicit PasswordPrompt(SettingsWindow &owner);

private:
    // "OK". Cancel and the close box leave the verdict as it was.
    void checkEntry();

    SettingsWindow &owner_;
    QLineEdit *entry_;
};

} // namespace ridadu
