/*
 * Swallows the Cancel key sequence, so Escape never rejects the dialog.
 */
#include "ui/common/keep_open_dialog.h"

#include <QKeyEvent>

namespace ridadu {

void KeepOpenDialog::keyPressEvent(QKeyEvent *event)
{
    // Accepted and returned, so QDialog::keyPressEvent never sees it and never calls reject.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ridadu
