#pragma once
// User-visible texts of the edid windows, exactly as the switcher's software shows them.

#include <QString>

namespace ridadu::texts {
} // namespace ridadu::texts
