#pragma once
// The connection controls in the lower left corner: the "Connect State" lamps,
// the "Com Select" list and the Connect/Disconnect button. Widgets only; the
// main window handles their events.

#include <QObject>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace ridadu {

class LampWidget;
class SafeListBox;

struct ConnectionPanel {
    explicit ConnectionPanel(QWidget *window);

    // Shows the open (true) or closed state: caption, green and red lamp.
    void showPortOpen(bool open);
    // Fills Combo1 with COM1..COM10, each with its device path as tooltip.
    void fillPortList();

    QGroupBox *Frame2;
    LampWidget *Shape15;
    QLabel *Label6;
    LampWidget *Shape16;
    QLabel *Label7;
    QGroupBox *Frame3;
    SafeListBox *Combo1;
    QPushButton *Command7;
};

} // namespace ridadu
