#pragma once
// The tools a right click on Receive(Hex) or the grid offers: the traffic log
// (also on Ctrl+L anywhere in the main window) and the port names. Owns the
// room's setup and the tool windows, made when first opened and kept, so a
// window reopens as it was left.

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;

namespace ridadu {

class NamesWindow;
class PortSetup;
class SwitcherSession;
class TrafficWindow;

class ToolsMenu : public QObject {
    Q_OBJECT
public:
    ToolsMenu(SwitcherSession &session, QWidget &mainWindow);
    // The windows go first: they hold on to the setup.
    ~ToolsMenu() override;

    // A right click on widget opens the tools menu (after a text box's own entries).
    void attachTo(QWidget *widget);
    QAction *showTrafficAction() const { return showTraffic_; }
    PortSetup &setup() { return *setup_; }

private:
    void popUpMenu(QWidget *widget, const QPoint &position);
    void showTrafficWindow();
    void showNamesWindow();

    SwitcherSession &session_;
    QWidget &mainWindow_;
    PortSetup *setup_;
    QAction *showTraffic_;
    QAction *showNames_;
    QPointer<TrafficWindow> trafficWindow_;
    QPointer<NamesWindow> namesWindow_;
};

} // namespace ridadu
