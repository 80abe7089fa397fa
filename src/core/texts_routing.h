#pragma once
// User-visible texts of the routing checks: a route the switcher did not
// take, and changes made at the switcher itself.

#include <QString>

namespace ridadu::texts {

// One output each, joined with ", " into one line whose first letter is raised.
inline const QString OutputStayedOnInput = QStringLiteral("output %1 stayed on input %2");
inline const QString OutputDidNotTakeInput = QStringLiteral("output %1 did not take input %2");
// In the traffic log, %1 as "input 3 → output 2, input 1 → output 5".
inline const QString ChangedAtSwitcher = QStringLiteral("changed at the switcher: %1");
inline const QString InputToOutput = QStringLiteral("input %1 → output %2");

// Ports window
inline const QString KeepInStepBox =
    QStringLiteral("Keep in step: ask the switcher for its routing when the line is quiet for");
inline const QString KeepInStepUnit = QStringLiteral(" s");

} // namespace ridadu::texts
