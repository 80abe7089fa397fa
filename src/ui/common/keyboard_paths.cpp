/*
 * Adds keyboard routes: a window-wide Escape action that closes the window, and an application
 * event filter turning Shift+F10 into a keyboard context menu event.
 */
#include "ui/common/keyboard_paths.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace ridadu {

void closeOnEscape(QWidget &window)
{
    // Parented to the window, so it lives and dies with it.
    auto *close = new QAction(&window);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    // WindowShortcut fires whichever child of the window has focus.
    close->setShortcutContext(Qt::WindowShortcut);
    window.addAction(close);
    QObject::connect(close, &QAction::triggered, &window, &QWidget::close);
}

bool ContextMenuKey::eventFilter(QObject *watched, QEvent *event)
{
    // With a popup open the key is left alone, so Shift+F10 inside a menu opens no second menu.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        QApplication::activePopupWidget())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Shift must be the only modifier; Ctrl+Shift+F10 passes through.
    if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier)
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // Where the Menu key puts it: at the text cursor, else mid-control.
    QPoint at = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    if (!widget->rect().contains(at))
        at = widget->rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &menu);
    // Consumed, so the control does not also receive the F10 press.
    return true;
}

} // namespace ridadu
