#include "ui/main/received_text_box.h"

#include <QTextBlock>
#include <QTextCursor>

namespace ridadu {

ReceivedTextBox::ReceivedTextBox(QWidget *parent) : SafeTextEdit(parent)
{
    setUndoRedoEnabled(false); // an undo stack would keep every append forever
}

void ReceivedTextBox::appendFrameText(const QString &text)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (cursor.block().length() > ParagraphChars)
        cursor.insertBlock();
    cursor.insertText(text);
    if (document()->blockCount() > HistoryParagraphs + TrimParagraphs) {
        // Dropping the oldest history in batches costs far less than one paragraph per frame.
        QTextCursor oldest(document());
        oldest.setPosition(document()->findBlockByNumber(TrimParagraphs).position(),
                           QTextCursor::KeepAnchor);
        oldest.removeSelectedText();
    }
    cursor.setPosition(0);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

} // namespace ridadu
