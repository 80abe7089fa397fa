/*
 * Lets paste and drop go ahead only when the data holds non-empty text; otherwise nothing is
 * inserted.
 */
#include "ui/common/safe_text_edit.h"

#include <QMimeData>

namespace ridadu {

namespace {
bool holdsText(const QMimeData *source)
{
    // False for a null source, for data without text, and for empty text.
    return source && source->hasText() && !source->text().isEmpty();
}
} // namespace

bool SafeTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    // Both checks must pass: ours and QPlainTextEdit's own.
    return holdsText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void SafeTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (holdsText(source))
        QPlainTextEdit::insertFromMimeData(source);
}

} // namespace ridadu
