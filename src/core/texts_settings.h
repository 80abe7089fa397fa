/*
 * Declares the captions, group titles and messages of the settings window and its password prompt,
 * worded as the switcher's own software words them. One added message covers a copy source chosen
 * before any destination.
 */
#pragma once
// User-visible texts of the settings windows, exactly as the switcher's software shows them.

#include "core/text_constant.h"

namespace ridadu::texts {

// Settings window
RIDADU_TEXT(SettingCaption, "Setting");
RIDADU_TEXT(SwitchGroup, "Switch");
RIDADU_TEXT(NormalSwitch, "Normal Switch");
RIDADU_TEXT(QuickSwitch, "Quick Switch");
RIDADU_TEXT(IrBackGroup, "IR Back");
RIDADU_TEXT(On, "ON");
RIDADU_TEXT(Off, "OFF");
RIDADU_TEXT(HdmiLongCableGroup, "HDMI Long Cable Mode");
RIDADU_TEXT(UtpLongCableGroup, "UTP Long Cable Mode");
RIDADU_TEXT(Unlock, "Unlock");
RIDADU_TEXT(UtpEnforceGroup, "UTP Enforce");
// %1 is an output number, giving one group per output beside the All group.
RIDADU_TEXT(UtpOutputGroup, "Output %1");
RIDADU_TEXT(UtpAllGroup, "All");
RIDADU_TEXT(CopyEdidGroup, "Copy EDID Setting");
RIDADU_TEXT(CopyEdidTo, "Copy EDID To:");
RIDADU_TEXT(CopyEdidFrom, "From:");
// Input%1 and Output%1 put no space before the number, unlike UtpOutputGroup, so item labels and
// group titles differ.
RIDADU_TEXT(CopyDestinationItem, "Input%1");
RIDADU_TEXT(CopyDestinationAll, "ALL");
RIDADU_TEXT(CopySourceItem, "Output%1");
RIDADU_TEXT(FactoryReset, "Factory Reset");
RIDADU_TEXT(EdidSettingGroup, "EDID Setting");
RIDADU_TEXT(EdidNormalCopy, "Nomal Copy Mode");
RIDADU_TEXT(EdidLimitDeepcolor, "Limit Deepcolor Copy Mode");
RIDADU_TEXT(EdidFixed1080pStereo, "Fixed 1080P Stero");
RIDADU_TEXT(EdidFixed1080p51, "Fixed 1080P 5.1 Audio CH");
RIDADU_TEXT(EdidFixed1080p71, "Fixed 1080P 7.1 Audio CH");
RIDADU_TEXT(EdidFixed1080iStereo, "Fixed 1080I Streo");
RIDADU_TEXT(SetCommandSent, "Set Command...");
RIDADU_TEXT(RestartToApply, "Only when you restart the device, and the change to be effective");
// Our own addition: a source chosen before any destination sends nothing.
RIDADU_TEXT(CopyNeedsDestination,
            "Choose where to copy to (Copy EDID To:) first, then the source. Nothing was sent.");

// Password prompt
RIDADU_TEXT(PasswordCaption, "Password");
// Ok and Cancel are separate constants from SetIpOk and SetIpCancel of the network texts, though
// the words are the same.
RIDADU_TEXT(PasswordLabel, "Password:");
RIDADU_TEXT(Ok, "OK");
RIDADU_TEXT(Cancel, "Cancel");
RIDADU_TEXT(PasswordWrong, "Password wrong!");

} // namespace ridadu::texts
