// Where the settings window's controls sit. The client area is 6690 x 5340
// twips; the EDID Setting group lies below it and stays hidden.

#include "core/texts.h"
#include "model/setting_commands.h"
#include "ui/common/safe_list_box.h"
#include "ui/common/twips.h"
#include "ui/settings/settings_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

namespace ridadu {

namespace {
// Height of each top-row group; the second row starts at y 56 = 6 + 44 + 6, so the rows are 6
// apart.
constexpr int RowHeight = 44;
// Y of each radio button inside its group, below the group's caption.
constexpr int OptionY = 18;
// The grid loop runs over this many sub-groups, and the one whose index equals settings::AllIndex
// gets the "All" caption.
constexpr int UtpEnforceGroups = 9; // "Output 1" ... "Output 8" and "All"
constexpr int EdidModes = 6;

// Creates a captioned group box at a fixed geometry; the parent owns it, and nothing here uses
// layouts.
QGroupBox *group(QWidget *parent, const QString &caption, const char *name, QRect geometry)
{
    auto *g = new QGroupBox(caption, parent);
    g->setObjectName(QLatin1String(name));
    g->setGeometry(geometry);
    return g;
}

// In a QDialog, push buttons default to auto-default, so Enter could press one such as Factory
// Reset; turning that off keeps Enter from firing them.
QPushButton *button(QWidget *parent, const QString &caption, const char *name, QRect geometry)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    return b;
}

// The accessible name lets a screen reader announce the list with the same text as its label.
SafeListBox *list(QWidget *parent, const char *name, const QString &accessibleName, QRect geometry)
{
    auto *c = new SafeListBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setAccessibleName(accessibleName);
    c->setGeometry(geometry);
    return c;
}
} // namespace

// The button's parent group is the key in sentOption_, so each group box tracks one sent option
// for all buttons placed in it.
QRadioButton *SettingsWindow::option(QWidget *parent, const char *name, int index,
                                     const QString &caption, int x, int y,
                                     bool (SettingsWindow::*send)(int))
{
    auto *b = new QRadioButton(caption, parent);
    // Control arrays share one object name; "index" tells the members apart.
    b->setObjectName(QLatin1String(name));
    b->setProperty("index", index);
    b->move(x, y);
    // Only a position is given, so the size comes from the caption.
    b->adjustSize();
    // clicked, not toggled: only the user's choice sends a command.
    connect(b, &QRadioButton::clicked, this, [this, b, send, index] {
        // A handler also returns true before loading is done, so an early choice is recorded as
        // sent without anything going out.
        if ((this->*send)(index))
            sentOption_[b->parentWidget()] = b;
        else
            revertOption(b);
    });
    return b;
}

void SettingsWindow::buildControls()
{
    // Row 1: switching mode and IR back channel.
    auto *sw = group(this, texts::SwitchGroup, "switchGroup", {8, 6, 250, RowHeight});
    // Index 0 is normal and 1 quick switching; the two buttons in one group are mutually
    // exclusive.
    option(sw, "SwModeOpt", 0, texts::NormalSwitch, 12, OptionY, &SettingsWindow::sendSwitchMode);
    option(sw, "SwModeOpt", 1, texts::QuickSwitch, 130, OptionY, &SettingsWindow::sendSwitchMode);
    auto *ir = group(this, texts::IrBackGroup, "irBackGroup", {266, 6, 172, RowHeight});
    // "On" is created first but carries index 1, so the index follows the command value, not the
    // order on screen.
    option(ir, "IR_opt", 1, texts::On, 12, OptionY, &SettingsWindow::sendIrBack);
    option(ir, "IR_opt", 0, texts::Off, 90, OptionY, &SettingsWindow::sendIrBack);

    // Row 2: the long-cable groups, locked until "Unlock". The UTP group's
    // indexes run the other way: "ON" is 0.
    auto *hdmi =
        group(this, texts::HdmiLongCableGroup, "hdmiLongCableGroup", {8, 56, 160, RowHeight});
    // Kept in arrays because each long-cable handler reads the other group's checked state to
    // build their shared command.
    hdmiLongCableOptions_[0] =
        option(hdmi, "LCHDMIOpt", 0, texts::Off, 12, OptionY, &SettingsWindow::sendHdmiLongCable);
    hdmiLongCableOptions_[1] =
        option(hdmi, "LCHDMIOpt", 1, texts::On, 84, OptionY, &SettingsWindow::sendHdmiLongCable);
    auto *utp =
        group(this, texts::UtpLongCableGroup, "utpLongCableGroup", {176, 56, 160, RowHeight});
    // "Off" goes into index 1 and "On" into index 0, matching the index == 1 test for UTP off in
    // sendUtpLongCable.
    utpLongCableOptions_[1] =
        option(utp, "LCUTPOpt", 1, texts::Off, 12, OptionY, &SettingsWindow::sendUtpLongCable);
    utpLongCableOptions_[0] =
        option(utp, "LCUTPOpt", 0, texts::On, 84, OptionY, &SettingsWindow::sendUtpLongCable);
    // They start disabled; only a correct password in unlockLongCable enables them.
    for (auto *b : {hdmiLongCableOptions_[0], hdmiLongCableOptions_[1], utpLongCableOptions_[0],
                    utpLongCableOptions_[1]})
        b->setEnabled(false);
    // At y 68 the button sits level with the row-2 groups, which span y 56 to 100.
    auto *unlock = button(this, texts::Unlock, "Command3", {346, 68, 92, 25});
    connect(unlock, &QPushButton::clicked, this, &SettingsWindow::unlockLongCable);

    // Row 3: UTP enforcement, "Output 1" ... "Output 8" and "All" in a 3 x 3 grid.
    auto *enforce = group(this, texts::UtpEnforceGroup, "utpEnforceGroup", {8, 106, 430, 158});
    // i % 3 picks the column and i / 3 the row: i = 4 gives x 148, y 63; i = 8 gives x 288, y 108.
    for (int i = 0; i < UtpEnforceGroups; ++i) {
        const QString caption =
            i == settings::AllIndex ? texts::UtpAllGroup : texts::UtpOutputGroup.arg(i + 1);
        auto *sub = group(enforce, caption, "utpOutputGroup",
                          {8 + (i % 3) * 140, 18 + (i / 3) * 45, 134, 42});
        // Records on the sub-group which output it stands for.
        sub->setProperty("index", i);
        // The sub-group caption goes into the accessible name so a screen reader can tell the nine
        // "On" buttons apart.
        option(sub, "UTPSglOpt", i, texts::On, 10, OptionY, &SettingsWindow::sendUtpEnforceOn)
            ->setAccessibleName(caption + ' ' + texts::On);
        option(sub, "UTPDulOpt", i, texts::Off, 70, OptionY, &SettingsWindow::sendUtpEnforceOff)
            ->setAccessibleName(caption + ' ' + texts::Off);
    }

    // Row 4: copy EDID (destination first, then source) and factory reset.
    auto *copy = group(this, texts::CopyEdidGroup, "copyEdidGroup", {8, 268, 330, 56});
    // The labels are placed by hand; setBuddy below ties each to its list for screen readers and
    // mnemonic focus.
    auto *toLabel = new QLabel(texts::CopyEdidTo, copy);
    toLabel->move(8, 26);
    copyDestinationList_ = list(copy, "CopyToCmb", texts::CopyEdidTo, {94, 22, 88, 24});
    auto *fromLabel = new QLabel(texts::CopyEdidFrom, copy);
    fromLabel->move(192, 26);
    copySourceList_ = list(copy, "CopyFromCmb", texts::CopyEdidFrom, {228, 22, 94, 24});
    toLabel->setBuddy(copyDestinationList_);
    fromLabel->setBuddy(copySourceList_);
    // activated: the user's pick only, never a programmatic change.
    connect(copyDestinationList_, &QComboBox::activated, this,
            &SettingsWindow::chooseCopyDestination);
    // Picking a source sends the copy at once, so the destination must be chosen first;
    // chooseCopyDestination clears the source.
    connect(copySourceList_, &QComboBox::activated, this, &SettingsWindow::copyEdid);
    // At y 284 the reset button sits beside the copy group, which spans y 268 to 324.
    auto *reset = button(this, texts::FactoryReset, "FRstBtn", {346, 284, 92, 25});
    connect(reset, &QPushButton::clicked, this, &SettingsWindow::factoryReset);

    // The status bar is given the bottom 22 pixels of the fixed client area.
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("SetStaBar"));
    // The window has a fixed size, so a size grip would have nothing to do.
    statusBar_->setSizeGripEnabled(false);
    statusBar_->setGeometry(0, px(5340) - 22, px(6690), 22);

    // EDID mode: complete, but created hidden below the status bar.
    auto *edidMode =
        group(this, texts::EdidSettingGroup, "edidSettingGroup", {8, px(5340) + 4, 430, 88});
    // Captions are in index order; the option's index i is what sendEdidMode receives.
    const std::array<QString, EdidModes> edidCaptions{
        texts::EdidNormalCopy,   texts::EdidLimitDeepcolor, texts::EdidFixed1080pStereo,
        texts::EdidFixed1080p51, texts::EdidFixed1080p71,   texts::EdidFixed1080iStereo};
    // Two columns: i % 2 picks x 12 or 217 and i / 2 the row, so i = 5 lands at x 217, y 64.
    for (int i = 0; i < EdidModes; ++i)
        option(edidMode, "EDID_opt", i, edidCaptions[std::size_t(i)], 12 + (i % 2) * 205,
               20 + (i / 2) * 22, &SettingsWindow::sendEdidMode);
    // Hidden, so none of its options can be clicked.
    edidMode->setVisible(false);
}

} // namespace ridadu
