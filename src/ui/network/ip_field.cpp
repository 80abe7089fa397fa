#include "ui/network/ip_field.h"

#include "core/texts_network.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpressionValidator>

namespace ridadu {

IpField::IpField(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setMaxLength(3);
    // Empty, or a number from 0 to 255 with at most three digits.
    static const QRegularExpression oneByte(
        QStringLiteral("[0-9]{0,2}|[01][0-9]{2}|2[0-4][0-9]|25[0-5]"));
    setValidator(new QRegularExpressionValidator(oneByte, this));
}

void IpField::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteClipboard();
        return;
    }
    const bool noSelection = !hasSelectedText();
    const bool atStart = noSelection && cursorPosition() == 0;
    const bool atEnd = noSelection && cursorPosition() == text().size();
    if (event->text() == texts::IpFieldSeparator) {
        // A field just moved into is empty or wholly selected: a dot there
        // (as in typing "192." after the third digit moved on) must not skip it.
        if (!text().isEmpty() && selectedText() != text())
            emit nextRequested();
        return;
    }
    const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    if ((event->key() == Qt::Key_Backspace || (event->key() == Qt::Key_Left && plain)) && atStart) {
        emit previousRequested();
        return;
    }
    if (event->key() == Qt::Key_Right && plain && atEnd) {
        emit nextRequested();
        return;
    }
    const QString before = text();
    QLineEdit::keyPressEvent(event);
    if (text() != before && text().size() == maxLength() && cursorPosition() == maxLength())
        emit nextRequested();
}

void IpField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // The standard menu's actions carry no names; its Paste is known by its text.
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(pasteText)) {
            action->disconnect(this);
            connect(action, &QAction::triggered, this, &IpField::pasteClipboard);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void IpField::pasteClipboard()
{
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    if (text.contains(texts::IpFieldSeparator))
        emit addressPasted(text);
    else
        paste();
}

} // namespace ridadu
