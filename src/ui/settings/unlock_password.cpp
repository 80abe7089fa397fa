#include "ui/settings/unlock_password.h"

#include <QSettings>

namespace ridadu::settings {

namespace {
// What the switcher's installers have always been given.
const QString DefaultUnlockPassword = QStringLiteral("520461");
} // namespace

bool isUnlockPassword(const QString &entry)
{
    const QString expected = QSettings().value(UnlockPasswordKey, DefaultUnlockPassword).toString();
    return entry == expected;
}

} // namespace ridadu::settings
