#pragma once
// SettingsWindow: every choice sends its text command at once. It reads no
// replies, so its options never show the device's current state.

#include <QByteArray>
#include <QDialog>
#include <QHash>

#include <array>

class QRadioButton;
class QStatusBar;

namespace ridadu {

class SafeListBox;

class DevicePort;

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    SettingsWindow(DevicePort &port, QWidget *parent = nullptr);

    // The password prompt's last verdict: true when the entry was the unlock
    // password. Reset at every opening.
    bool unlockVerdict = false;

protected:
    // Loading runs when the window is shown, i.e. after the opener has put the
    // switcher into settings mode.
    void showEvent(QShowEvent *event) override;

private:
    void load();
    void buildControls();
    QRadioButton *option(QWidget *parent, const char *name, int index, const QString &caption,
                         int x, int y, bool (SettingsWindow::*send)(int));
    // Puts a group back to the option the switcher last received (none at first).
    void revertOption(QRadioButton *clicked);

    // Option and list handlers; each acts only once loading is done. An option
    // handler returns false when its command did not go out.
    bool sendSwitchMode(int index);
    bool sendIrBack(int index);
    bool sendHdmiLongCable(int index);
    bool sendUtpLongCable(int index);
    bool sendUtpEnforceOn(int output);
    bool sendUtpEnforceOff(int output);
    bool sendEdidMode(int index);
    void chooseCopyDestination();
    void copyEdid();
    void factoryReset();
    void unlockLongCable();

    // False (after telling the user) when the bytes did not go out.
    bool sendCommand(const QByteArray &bytes);
    bool sendOption(const QByteArray &line, bool restartFollows);
    bool sendLongCableMode(bool hdmiOn, bool utpOff);
    void askForRestart();

    DevicePort &port_;
    bool loadStarted_ = false;
    // Until loading is done, a choice is taken without sending anything.
    bool loaded_ = false;
    // Per option group, the option whose command last went out.
    QHash<QWidget *, QRadioButton *> sentOption_;

    // Index 1 is "ON" in the HDMI group but "OFF" in the UTP group.
    std::array<QRadioButton *, 2> hdmiLongCableOptions_{};
    std::array<QRadioButton *, 2> utpLongCableOptions_{};
    SafeListBox *copyDestinationList_ = nullptr;
    SafeListBox *copySourceList_ = nullptr;
    QStatusBar *statusBar_ = nullptr;
};

} // namespace ridadu
