#pragma once
// User-visible texts of the settings windows, exactly as the switcher's software shows them.

#include <QString>

namespace ridadu::texts {

// Settings window
inline const QString SettingCaption = QStringLiteral("Setting");
inline const QString SwitchGroup = QStringLiteral("Switch");
inline const QString NormalSwitch = QStringLiteral("Normal Switch");
inline const QString QuickSwitch = QStringLiteral("Quick Switch");
inline const QString IrBackGroup = QStringLiteral("IR Back");
inline const QString On = QStringLiteral("ON");
inline const QString Off = QStringLiteral("OFF");
inline const QString HdmiLongCableGroup = QStringLiteral("HDMI Long Cable Mode");
inline const QString UtpLongCableGroup = QStringLiteral("UTP Long Cable Mode");
inline const QString Unlock = QStringLiteral("Unlock");
inline const QString UtpEnforceGroup = QStringLiteral("UTP Enforce");
inline const QString UtpOutputGroup = QStringLiteral("Output %1");
inline const QString UtpAllGroup = QStringLiteral("All");
inline const QString CopyEdidGroup = QStringLiteral("Copy EDID Setting");
inline const QString CopyEdidTo = QStringLiteral("Copy EDID To:");
inline const QString CopyEdidFrom = QStringLiteral("From:");
inline const QString CopyDestinationItem = QStringLiteral("Input%1");
inline const QString CopyDestinationAll = QStringLiteral("ALL");
inline const QString CopySourceItem = QStringLiteral("Output%1");
inline const QString FactoryReset = QStringLiteral("Factory Reset");
inline const QString EdidSettingGroup = QStringLiteral("EDID Setting");
inline const QString EdidNormalCopy = QStringLiteral("Nomal Copy Mode");
inline const QString EdidLimitDeepcolor = QStringLiteral("Limit Deepcolor Copy Mode");
inline const QString EdidFixed1080pStereo = QStringLiteral("Fixed 1080P Stero");
inline const QString EdidFixed1080p51 = QStringLiteral("Fixed 1080P 5.1 Audio CH");
inline const QString EdidFixed1080p71 = QStringLiteral("Fixed 1080P 7.1 Audio CH");
inline const QString EdidFixed1080iStereo = QStringLiteral("Fixed 1080I Streo");
inline const QString SetCommandSent = QStringLiteral("Set Command...");
inline const QString RestartToApply =
    QStringLiteral("Only when you restart the device, and the change to be effective");
// Our own addition: a source chosen before any destination sends nothing.
inline const QString CopyNeedsDestination = QStringLiteral(
    "Choose where to copy to (Copy EDID To:) first, then the source. Nothing was sent.");

// Password prompt
inline const QString PasswordCaption = QStringLiteral("Password");
inline const QString PasswordLabel = QStringLiteral("Password:");
inline const QString Ok = QStringLiteral("OK");
inline const QString Cancel = QStringLiteral("Cancel");
inline const QString PasswordWrong = QStringLiteral("Password wrong!");

} // namespace ridadu::texts
