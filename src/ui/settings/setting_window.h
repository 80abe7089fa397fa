#pragma once
// Setting, the settings window: every choice sends its text command at once.
// It reads no replies, so its options never show the device's current state.

#include <QByteArray>
#include <QDialog>

#include <array>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace ridadu {

class DevicePort;

class Setting : public QDialog {
    Q_OBJECT
public:
    Setting(DevicePort &port, QWidget *parent = nullptr);

    // The password prompt's verdict: 1 = correct, 0 = not (yet). Reset at every opening.
    int pswd = 0;

    // Option and list handlers; each acts only once loading is done.
    void SwModeOpt_Click(int index);
    void IR_opt_Click(int index);
    void LCHDMIOpt_Click(int index);
    void LCUTPOpt_Click(int index);
    void UTPSglOpt_Click(int index);
    void UTPDulOpt_Click(int index);
    void EDID_opt_Click(int index);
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
                         int x, int y, void (Setting::*handler)(int));
    // Writes cmdstr; false (after telling the user) when it did not go out.
    bool SendCmd();
    void RepowerPrompt();
    void sendOption(const QByteArray &line, bool restartFollows);

    DevicePort &port_;
    bool loaded_ = false;
    bool Clicked = false;
    std::uint8_t LCmode = 0;
    QByteArray cmdstr;

    std::array<QRadioButton *, 2> SwModeOpt{};
    std::array<QRadioButton *, 2> IR_opt{};
    std::array<QRadioButton *, 2> LCHDMIOpt{};
    std::array<QRadioButton *, 2> LCUTPOpt{};
    std::array<QRadioButton *, 9> UTPSglOpt{};
    std::array<QRadioButton *, 9> UTPDulOpt{};
    std::array<QRadioButton *, 6> EDID_opt{};
    QPushButton *Command3 = nullptr;
    QComboBox *CopyToCmb = nullptr;
    QComboBox *CopyFromCmb = nullptr;
    QPushButton *FRstBtn = nullptr;
    QStatusBar *SetStaBar = nullptr;
    QGroupBox *edidSettingGroup = nullptr;
};

} // namespace ridadu
