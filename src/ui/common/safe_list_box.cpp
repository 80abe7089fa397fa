#include "ui/common/safe_list_box.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace ridadu {

namespace {
bool opensList(const QKeyEvent &key)
{
    const bool alt = key.modifiers() & Qt::AltModifier;
    switch (key.key()) {
    case Qt::Key_F4:
    case Qt::Key_Space:
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        return alt;
    default:
        return false;
    }
}

// Keys the window around the box handles: focus moves, Escape, the default button.
bool belongsToWindow(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}
} // namespace

void SafeListBox::revertChoice()
{
    setCurrentIndex(indexBeforeChoice_);
}

void SafeListBox::showPopup()
{
    indexBeforeChoice_ = currentIndex();
    QComboBox::showPopup();
}

void SafeListBox::wheelEvent(QWheelEvent *event)
{
    // Left for the window behind the box, which may scroll.
    event->ignore();
}

void SafeListBox::keyPressEvent(QKeyEvent *event)
{
    if (opensList(*event)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    // Letters and arrows stop here: they would pick an entry.
    if (belongsToWindow(*event))
        event->ignore();
    else
        event->accept();
}

void SafeListBox::inputMethodEvent(QInputMethodEvent *event)
{
    // A committed string would search the list and pick an entry, as typing does.
    event->accept();
}

} // namespace ridadu
