#pragma once
// CPU time used by this process or another one, for checks that nothing spins.

#include <QtGlobal>

namespace ridadu::test {

// This process, in seconds.
double cpuSeconds();

// Another process (user + system), in clock ticks; -1 when it cannot be read.
qint64 cpuTicks(qint64 pid);

} // namespace ridadu::test
