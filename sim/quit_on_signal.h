#pragma once
// Turns SIGINT, SIGTERM and SIGHUP into a normal end of the event loop, so the
// destructors run (the --link symlink gets removed).

namespace ridadu::sim {

// Call once, after the QCoreApplication exists. Returns false if it could not.
bool quitOnSignals();

} // namespace ridadu::sim
