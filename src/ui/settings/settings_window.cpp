/*
 * Runs the settings dialog: the constructor builds the fixed-size window, and the first show fills
 * the copy lists, sends "sts" and marks loading done. Each option handler reaches sendOption only
 * after loading; sendOption frames the text with buildTextLine, sendCommand writes it and reports
 * failure in a message box or success on the status bar, and commands that need a power cycle then
 * ask for a restart. A choice whose command did not go out is undone through revertOption, using
 * sentOption_ as filled by the click handler in buildControls. Only unlockLongCable enables the
 * long-cable options, after the password prompt sets unlockVerdict.
 */
#include "ui/settings/settings_window.h"

#include "core/frame_format.h"
#include "core/texts.h"
#include "model/setting_commands.h"
#include "session/device_port.h"
#include "ui/common/dialogs.h"
#include "ui/common/safe_list_box.h"
#include "ui/common/twips.h"
#include "ui/settings/password_prompt.h"

#include <QRadioButton>
#include <QStatusBar>

namespace ridadu {

// buildControls must run here, before any show, because load fills lists created there.
SettingsWindow::SettingsWindow(DevicePort &port, QWidget *parent) : QDialog(parent), port_(port)
{
    setObjectName(QStringLiteral("Setting"));
    setWindowTitle(texts::SettingCaption);
    setFixedSize(px(6690), px(5340));
    buildControls();
}

void SettingsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Load runs on the first show only, so hiding and showing the same window again adds no second
    // set of list items.
    if (loadStarted_)
        return;
    loadStarted_ = true;
    load();
}

void SettingsWindow::load()
{
    unlockVerdict = false;
    // Destination items 1 to 8 then "All" give indices 0 to 8; the source list gets indices 0 to
    // 7.
    for (int i = 1; i <= 8; ++i)
        copyDestinationList_->addItem(texts::CopyDestinationItem.arg(i));
    copyDestinationList_->addItem(texts::CopyDestinationAll);
    for (int i = 1; i <= 8; ++i)
        copySourceList_->addItem(texts::CopySourceItem.arg(i));
    // With no current item, any activation is a deliberate pick.
    copyDestinationList_->setCurrentIndex(-1);
    copySourceList_->setCurrentIndex(-1);
    // Straight to the port, not through sendCommand: the status bar stays empty.
    if (!port_.sendText("sts"))
        dialogs().message(this, texts::OpenPortFail, texts::TitleError);
    // Set even when "sts" failed, so later choices still try to send.
    loaded_ = true;
}

bool SettingsWindow::sendCommand(const QByteArray &bytes)
{
    // A vanished adapter must not read as "Set Command...".
    if (!port_.sendBytes(bytes)) {
        dialogs().message(this, texts::OpenPortFail, texts::TitleError);
        return false;
    }
    statusBar_->showMessage(texts::SetCommandSent);
    return true;
}

void SettingsWindow::askForRestart()
{
    dialogs().message(this, texts::RestartToApply, texts::TitleDevice);
}

bool SettingsWindow::sendOption(const QByteArray &line, bool restartFollows)
{
    // buildTextLine frames the bare command before it is written.
    if (!sendCommand(buildTextLine(line)))
        return false;
    if (restartFollows)
        askForRestart();
    return true;
}

void SettingsWindow::revertOption(QRadioButton *clicked)
{
    // value() yields nullptr when the group has no entry yet.
    if (QRadioButton *sent = sentOption_.value(clicked->parentWidget())) {
        sent->setChecked(true);
        return;
    }
    // Nothing was sent in this group yet: show no choice at all.
    clicked->setAutoExclusive(false);
    // Auto-exclusive radio buttons cannot be unchecked directly, so exclusivity is lifted for this
    // one call and then restored.
    clicked->setChecked(false);
    clicked->setAutoExclusive(true);
}

bool SettingsWindow::sendSwitchMode(int index)
{
    return !loaded_ || sendOption(settings::indexedLine("swm", index), true);
}

bool SettingsWindow::sendIrBack(int index)
{
    return !loaded_ || sendOption(settings::indexedLine("sir", index), false);
}

// One command carries both long-cable groups, so each sends the other's choice too.
bool SettingsWindow::sendHdmiLongCable(int index)
{
    // HDMI index 1 is "ON" and UTP index 1 is "OFF": HDMI On with UTP Off checked gives
    // longCableMode(true, true).
    return !loaded_ || sendLongCableMode(index == 1, utpLongCableOptions_[1]->isChecked());
}

bool SettingsWindow::sendUtpLongCable(int index)
{
    return !loaded_ || sendLongCableMode(hdmiLongCableOptions_[1]->isChecked(), index == 1);
}

bool SettingsWindow::sendLongCableMode(bool hdmiOn, bool utpOff)
{
    return sendOption(settings::longCableLine(settings::longCableMode(hdmiOn, utpOff)), true);
}

bool SettingsWindow::sendUtpEnforceOn(int output)
{
    return !loaded_ || sendOption(settings::utpLine(output, true), false);
}

bool SettingsWindow::sendUtpEnforceOff(int output)
{
    return !loaded_ || sendOption(settings::utpLine(output, false), false);
}

bool SettingsWindow::sendEdidMode(int index)
{
    return !loaded_ || sendOption(settings::indexedLine("smd", index), true);
}

void SettingsWindow::chooseCopyDestination()
{
    if (loaded_)
        copySourceList_->setCurrentIndex(-1); // the source is chosen after the destination
}

void SettingsWindow::copyEdid()
{
    if (!loaded_)
        return;
    // An empty result, as when a list has no current item (-1), clears the source pick and asks on
    // the status bar for a destination.
    const auto line = settings::copyEdidLine(copySourceList_->currentIndex(),
                                             copyDestinationList_->currentIndex());
    if (!line) {
        copySourceList_->setCurrentIndex(-1);
        statusBar_->showMessage(texts::CopyNeedsDestination);
        return;
    }
    // On a failed send the source list is put back through revertChoice.
    if (!sendOption(*line, false))
        copySourceList_->revertChoice();
}

void SettingsWindow::factoryReset()
{
    // "rst" goes out at once; this code asks for no confirmation first.
    if (!sendCommand(buildTextLine("rst")))
        return; // stay open: the reset never reached the device
    askForRestart();
    close();
}

void SettingsWindow::unlockLongCable()
{
    // The prompt is given this window and sets unlockVerdict; execModal blocks until it closes.
    PasswordPrompt prompt(*this);
    dialogs().execModal(&prompt);
    // A wrong entry or Cancel leaves buttons an earlier unlock enabled.
    if (unlockVerdict)
        for (auto *b : {hdmiLongCableOptions_[0], hdmiLongCableOptions_[1], utpLongCableOptions_[0],
                        utpLongCableOptions_[1]})
            b->setEnabled(true);
}

} // namespace ridadu
