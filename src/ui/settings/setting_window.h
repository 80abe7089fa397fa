#pragma once
// Setting, the settings window: every choice sends its text command at once.
// It reads no replies, so its options never show the device's current state.

#include <QByteArray>
#include <QDialog>
#include <QHash>

#include <array>
#include <cstdint>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace ridadu {

class SafeListBox;

class DevicePort;

class Setting : public QDialog {
    Q_OBJECT
public:
    Setting(DevicePort &port, QWidget *parent = nullptr);

    // The password prompt's verdict: 1 = correct, 0 = not (yet). Reset at every opening.
    int pswd = 0;

    // Option and list handlers; each acts only once loading is done. An option
    // handler returns false when its command did not go out.
    bool SwModeOpt_Click(int index);
    bool IR_opt_Click(int index);
    bool LCHDMIOpt_Click(int index);
    bool LCUTPOpt_Click(int index);
    bool UTPSglOpt_Click(int index);
    bool UTPDulOpt_Click(int index);
    bool EDID_opt_Click(int index);
    void CopyToCmb_Click();
    void CopyFromCmb_Click();
    void FRstBtn_Click();
    void Command3_Click(); // "Unlock"

protected:
    // The load step runs when the window is shown, i.e. after the opener has
    // put the switcher into settings mode.
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void buildControls();
    QRadioButton *option(QWidget *parent, const char *name, int index, const QString &caption,
                         int x, int y, bool (Setting::*handler)(int));
    // Puts a group back to the option the switcher last received (none at first).
    void revertOption(QRadioButton *clicked);
    // Writes cmdstr; false (after telling the user) when it did not go out.
    bool SendCmd();
    void RepowerPrompt();
    bool sendOption(const QByteArray &line, bool restartFollows);

    DevicePort &port_;
    bool loaded_ = false;
    bool Clicked = false;
    std::uint8_t LCmode = 0;
    QByteArray cmdstr;
    // Per option group, the option whose command last went out.
    QHash<QWidget *, QRadioButton *> sentOption_;

    std::array<QRadioButton *, 2> SwModeOpt{};
    std::array<QRadioButton *, 2> IR_opt{};
    std::array<QRadioButton *, 2> LCHDMIOpt{};
    std::array<QRadioButton *, 2> LCUTPOpt{};
    std::array<QRadioButton *, 9> UTPSglOpt{};
    std::array<QRadioButton *, 9> UTPDulOpt{};
    std::array<QRadioButton *, 6> EDID_opt{};
    QPushButton *Command3 = nullptr;
    SafeListBox *CopyToCmb = nullptr;
    SafeListBox *CopyFromCmb = nullptr;
    QPushButton *FRstBtn = nullptr;
    QStatusBar *SetStaBar = nullptr;
    QGroupBox *edidSettingGroup = nullptr;
};

} // namespace ridadu
