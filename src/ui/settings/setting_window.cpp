/*
 * Runs the settings dialog. Each option handler turns the chosen index into a text command line,
 * sends it through SendCmd, and may tell the user to restart the device. Clicked stays false while
 * Form_Load fills the lists, and the option and list handlers do nothing in that time, so setup
 * sends only "sts". Form_Load runs once, on the first show. Option handlers return false when the
 * send fails, and revertOption then re-checks the radio recorded in sentOption_ for that group, or
 * clears the group when none is recorded.
 */
#include "ui/settings/setting_window.h"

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

Setting::Setting(DevicePort &port, QWidget *parent) : QDialog(parent), port_(port)
{
    setObjectName(QStringLiteral("Setting"));
    setWindowTitle(texts::SettingCaption);
    setFixedSize(px(6690), px(5340));
    buildControls();
}

void Setting::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Showing the dialog again neither refills the lists nor resends "sts".
    if (loaded_)
        return;
    loaded_ = true;
    Form_Load();
}

void Setting::Form_Load()
{
    Clicked = false;
    // Command3_Click enables the long-cable buttons only when pswd reads 1.
    pswd = 0;
    for (int i = 1; i <= 8; ++i)
        CopyToCmb->addItem(texts::CopyDestinationItem.arg(i));
    CopyToCmb->addItem(texts::CopyDestinationAll);
    for (int i = 1; i <= 8; ++i)
        CopyFromCmb->addItem(texts::CopySourceItem.arg(i));
    // Both lists start blank.
    CopyToCmb->setCurrentIndex(-1);
    CopyFromCmb->setCurrentIndex(-1);
    // Straight to the port, not through SendCmd: the status bar stays empty.
    if (!port_.sendText("sts"))
        dialogs().message(this, texts::OpenPortFail, texts::TitleError);
    Clicked = true;
}

bool Setting::SendCmd()
{
    // A vanished adapter must not read as "Set Command...".
    if (!port_.sendBytes(cmdstr)) {
        dialogs().message(this, texts::OpenPortFail, texts::TitleError);
        return false;
    }
    SetStaBar->showMessage(texts::SetCommandSent);
    return true;
}

void Setting::RepowerPrompt()
{
    dialogs().message(this, texts::RestartToApply, texts::TitleDevice);
}

bool Setting::sendOption(const QByteArray &line, bool restartFollows)
{
    // SendCmd sends whatever cmdstr holds, so cmdstr must be set just before the call.
    cmdstr = buildTextLine(line);
    if (!SendCmd())
        return false;
    if (restartFollows)
        RepowerPrompt();
    return true;
}

void Setting::revertOption(QRadioButton *clicked)
{
    // sentOption_ is keyed by the clicked radio's parent widget, the group it sits in. A group
    // with no entry gives null.
    if (QRadioButton *sent = sentOption_.value(clicked->parentWidget())) {
        sent->setChecked(true);
        return;
    }
    // Nothing was sent in this group yet: show no choice at all.
    clicked->setAutoExclusive(false);
    clicked->setChecked(false);
    clicked->setAutoExclusive(true);
}

bool Setting::SwModeOpt_Click(int index)
{
    return !Clicked || sendOption(settings::indexedLine("swm", index), true);
}

bool Setting::IR_opt_Click(int index)
{
    return !Clicked || sendOption(settings::indexedLine("sir", index), false);
}

bool Setting::LCHDMIOpt_Click(int index)
{
    if (!Clicked)
        return true;
    // The HDMI choice just clicked is combined with the UTP group's current state, index 1 in each
    // group counting as the second choice. The result is kept in LCmode.
    LCmode = settings::longCableMode(index == 1, LCUTPOpt[1]->isChecked());
    return sendOption(settings::longCableLine(LCmode), true);
}

bool Setting::LCUTPOpt_Click(int index)
{
    if (!Clicked)
        return true;
    LCmode = settings::longCableMode(LCHDMIOpt[1]->isChecked(), index == 1);
    return sendOption(settings::longCableLine(LCmode), true);
}

bool Setting::UTPSglOpt_Click(int index)
{
    return !Clicked || sendOption(settings::utpLine(index, true), false);
}

bool Setting::UTPDulOpt_Click(int index)
{
    return !Clicked || sendOption(settings::utpLine(index, false), false);
}

bool Setting::EDID_opt_Click(int index)
{
    return !Clicked || sendOption(settings::indexedLine("smd", index), true);
}

void Setting::CopyToCmb_Click()
{
    if (Clicked)
        CopyFromCmb->setCurrentIndex(-1); // the source is chosen after the destination
}

void Setting::CopyFromCmb_Click()
{
    if (!Clicked)
        return;
    // Both lists' 0-based indexes are passed; -1 stands for nothing chosen. No line means there is
    // no usable pair, and the status bar then asks for a destination.
    const auto line =
        settings::copyEdidLine(CopyFromCmb->currentIndex(), CopyToCmb->currentIndex());
    if (!line) {
        CopyFromCmb->setCurrentIndex(-1);
        SetStaBar->showMessage(texts::CopyNeedsDestination);
        return;
    }
    // When the send fails, revertChoice is called on the source list.
    if (!sendOption(*line, false))
        CopyFromCmb->revertChoice();
}

void Setting::FRstBtn_Click()
{
    cmdstr = buildTextLine("rst");
    if (!SendCmd())
        return; // stay open: the reset never reached the device
    // Once the reset is sent, the restart prompt is shown and the window closes.
    RepowerPrompt();
    close();
}

void Setting::Command3_Click()
{
    // The prompt gets this window; pswd is read once the modal run returns.
    PASSWORD prompt(*this);
    dialogs().execModal(&prompt);
    // A wrong entry or Cancel leaves buttons an earlier unlock enabled.
    if (pswd == 1)
        for (auto *b : {LCHDMIOpt[0], LCHDMIOpt[1], LCUTPOpt[0], LCUTPOpt[1]})
            b->setEnabled(true);
}

} // namespace ridadu
