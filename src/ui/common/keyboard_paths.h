#pragma once
// Keyboard ways to what a mouse reaches: Escape closes a tool window that holds
// nothing unsaved, and Shift+F10 opens a control's context menu as the Menu
// key does (not every keyboard has one).

#include <QObject>

class QWidget;

namespace ridadu {

// Escape anywhere in window closes it, as its close box does.
void closeOnEscape(QWidget &window);

// Installed on the application: Shift+F10 on a control gives it the context
// menu event the Menu key gives.
class ContextMenuKey : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace ridadu
