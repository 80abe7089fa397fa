/*
 * Builds this user's port table from native settings and the system's devices; table_ is declared
 * after both, so they exist before it is built from them.
 */
#include "core/system_ports.h"

namespace ridadu {

SystemPorts::SystemPorts()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ridadu8r8"),
                QStringLiteral("ridadu8r8")),
      table_(settings_, devices_)
{
}

} // namespace ridadu
