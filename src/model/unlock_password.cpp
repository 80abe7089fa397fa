#include "model/unlock_password.h"

#include <QSettings>

namespace ridadu::settings {

namespace {
// What the switcher's installers have always been given.
const QString DefaultUnlockPassword = QStringLiteral("520461");
} // namespace

bool isUnlockPassword(const QString &entry)
{
    // An empty setting would unlock with an empty entry: it counts as unset.
    QString expected = QSettings().value(UnlockPasswordKey).toString();
    if (expected.isEmpty())
        expected = DefaultUnlockPassword;
    return entry == expected;
}

} // namespace ridadu::settings
