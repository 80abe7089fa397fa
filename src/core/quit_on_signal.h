#pragma once
// Turns SIGINT, SIGTERM and SIGHUP into a normal end of the event loop, so the
// destructors run (a simulator removes its --link symlink, a server
// lets its last bytes leave).

namespace ridadu {

// Call once, after the QCoreApplication exists. Returns false if it could not.
bool quitOnSignals();

} // namespace ridadu
