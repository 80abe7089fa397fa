#include "support/window_rig.h"

namespace ridadu::test {

WindowRig::WindowRig() : window_(std::make_unique<MainWindow>(portChoiceFile()))
{
    startUpCheck_ = pty.readExactly(8);
}

} // namespace ridadu::test
