#pragma once
// Placeholder until the EDID window lands.

namespace ridadu {
class EdidTransfer {};
} // namespace ridadu
