#pragma once
// Reading and driving the main window the way a user sees it.

#include <QString>

class QPushButton;

namespace ridadu {
class MainWindow;
}

namespace ridadu::test {

// One digit per output: the input whose lamp is lit, 0 for a dark row
// ("12345678" is output k fed by input k).
QString litLamps(MainWindow &w);

// The crosspoint button with that index (10 x output + input).
QPushButton *gridButton(MainWindow &w, int index);

} // namespace ridadu::test
