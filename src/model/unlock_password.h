#pragma once
// The password that unlocks the long-cable options. It is an application
// setting (key UnlockPasswordKey) so an installer can change it; the program
// only compares against it and never shows or logs it.

#include <QString>

namespace ridadu::settings {

inline const QString UnlockPasswordKey = QStringLiteral("settings/unlockPassword");

// Exact, case-sensitive, whole-string comparison; nothing is trimmed.
bool isUnlockPassword(const QString &entry);

} // namespace ridadu::settings
