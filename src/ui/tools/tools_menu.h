#pragma once
// The tools a right click on Receive(Hex) offers: the traffic log (also on
// Ctrl+L anywhere in the main window). Owns the tool windows, made when first
// opened and kept, so a window reopens as it was left.

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;

namespace ridadu {

class SwitcherSession;
class TrafficWindow;

class ToolsMenu : public QObject {
    Q_OBJECT
public:
    ToolsMenu(SwitcherSession &session, QWidget &mainWindow);

    // A right click on widget opens the tools menu (after a text box's own entries).
    void attachTo(QWidget *widget);
    QAction *showTrafficAction() const { return showTraffic_; }

private:
    void popUpMenu(QWidget *widget, const QPoint &position);
    void showTrafficWindow();

    SwitcherSession &session_;
    QWidget &mainWindow_;
    QAction *showTraffic_;
    QPointer<TrafficWindow> trafficWindow_;
};

} // namespace ridadu
