/*
 * Points the QSettings native-format user and system paths at a temporary folder; clear() empties
 * the application's default settings.
 */
#include "support/private_settings.h"

#include <QSettings>

namespace ridadu::test {

PrivateSettings::PrivateSettings()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir_.path());
}

void PrivateSettings::clear()
{
    QSettings().clear();
}

} // namespace ridadu::test
