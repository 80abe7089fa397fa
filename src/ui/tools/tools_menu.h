#pragma once
// The tools a right click on Receive(Hex) or the grid offers: the traffic log
// (also on Ctrl+L anywhere in the main window), the port names (Ctrl+N) and the
// output locks, the Ports window (Ctrl+P) and the Sharing window. Owns the
// room's setup, the sharing settings and the tool windows, made when first
// opened and kept, so a window reopens as it was left.

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;

namespace ridadu {

class NamesWindow;
class RoomSetup;
class SharingSetup;
class SharingWindow;
class SwitcherSession;
class TrafficWindow;

class ToolsMenu : public QObject {
    Q_OBJECT
public:
    ToolsMenu(SwitcherSession &session, QWidget &mainWindow);
    // The windows go first: they hold on to the setup.
    ~ToolsMenu() override;

    // A right click on widget opens the tools menu (after a text box's own
    // entries); on a widget of one output (1..8) it offers that output's lock.
    void attachTo(QWidget *widget, int output = 0);
    // Routing actions of the main window (Take mode, Undo, Redo), offered after the tools.
    void addRoutingActions(const QList<QAction *> &actions) { routingActions_ += actions; }
    RoomSetup &setup() { return *setup_; }
    SharingSetup &sharing() { return *sharing_; }
    void showSharingWindow();
    // Asks before a recall would change locked outputs; true to go ahead.
    bool confirmRecall(int preset);

signals:
    // The Ports window is the main window's: it changes the port it opens.
    void portsWindowRequested();

private:
    void popUpMenu(QWidget *widget, int output, const QPoint &position);
    QAction *lockAction(int output, const QString &text, QObject *owner);
    void showTrafficWindow();
    void showNamesWindow();

    SwitcherSession &session_;
    QWidget &mainWindow_;
    RoomSetup *setup_;
    SharingSetup *sharing_;
    QAction *showTraffic_;
    QAction *showNames_;
    QAction *showPorts_;
    QAction *showSharing_;
    QList<QAction *> routingActions_;
    QPointer<TrafficWindow> trafficWindow_;
    QPointer<NamesWindow> namesWindow_;
    QPointer<SharingWindow> sharingWindow_;
};

} // namespace ridadu
