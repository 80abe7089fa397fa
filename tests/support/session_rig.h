#pragma once
// A switcher session on a pseudo-terminal, without any window: the test plays
// the switcher at the far end and watches the session's signals.
//   SessionRig rig;                       // open on the pty's slave end
//   rig.session.route(3, 5);
//   QCOMPARE(rig.pty.read(9), frame);

#include "session/switcher_session.h"
#include "support/pty_pair.h"

namespace ridadu::test {

struct SessionRig {
    SessionRig() { opened = session.openDevice(pty.slavePath()).ok; }

    PtyPair pty;
    SwitcherSession session;
    bool opened = false;
};

} // namespace ridadu::test
