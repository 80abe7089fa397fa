#pragma once
// The connection controls in the lower left corner: the "Connect State" lamps,
// the "Com Select" list and the Connect/Disconnect button. It shows the port's
// state and announces the user's choices; the main window acts on them.

#include <QObject>
#include <QStringList>

class QPushButton;
class QWidget;

namespace ridadu {

class LampWidget;
class PortListModel;
class SafeListBox;

class ConnectionPanel : public QObject {
    Q_OBJECT
public:
    static constexpr int Ports = 10; // COM1 .. COM10

    explicit ConnectionPanel(QWidget *window);

    // Shows the open (true) or closed state: caption, green and red lamp.
    void showPortOpen(bool open);
    // Fills the list with COM1..COM10; nothing is chosen until showPortChoice.
    void fillPortList();
    // Each entry's tooltip and accessible description: its device's path,
    // by-id name, maker, product and serial number, worked out anew when next
    // asked for.
    void describePortDevices();
    // Shows the list entry (0..9) without announcing it as the user's choice.
    void showPortChoice(int index);

signals:
    void portChosen(int index);
    void connectToggled();
    // The small button beside the list, or the list's context menu.
    void portsWindowRequested();

private:
    static QStringList portFacts();

    LampWidget *connectedLamp_;
    LampWidget *disconnectedLamp_;
    SafeListBox *portList_;
    PortListModel *portModel_;
    QPushButton *connectButton_;
};

} // namespace ridadu
