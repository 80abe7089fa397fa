#include "ui/common/hex_key_filter.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace ridadu {

bool HexKeyFilter::isAllowedCharacter(char16_t c)
{
    // 16 (Ctrl+P) has always passed beside backspace and space; a field keeps
    // taking exactly the keys it took, and reading it skips what is not a digit.
    return c == 8 || c == 16 || c == 32 || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') ||
           (c >= u'a' && c <= u'f');
}

void HexKeyFilter::install(QObject *widget)
{
    static HexKeyFilter shared;
    widget->installEventFilter(&shared);
}

bool HexKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    for (auto standard : {QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Cut,
                          QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo})
        if (key->matches(standard))
            return false;
    // Editing and focus keys pass by key code: on X11 Delete carries the text "\x7f".
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!isAllowedCharacter(c.unicode()))
            return true;
    return false;
}

} // namespace ridadu
