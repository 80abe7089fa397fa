#include "ui/main/received_text_box.h"

#include <QTextBlock>
#include <QTextCursor>

namespace ridadu {

ReceivedTextBox::ReceivedTextBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setMaximumBlockCount(HistoryParagraphs);
    setUndoRedoEnabled(false); // an undo stack would keep every append forever
}

void ReceivedTextBox::appendFrameText(const QString &text)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (cursor.block().length() > ParagraphChars)
        cursor.insertBlock();
    cursor.insertText(text);
    cursor.setPosition(0);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

} // namespace ridadu
