/*
 * Swallows any key press whose text holds a space or character 16 and passes every other event to
 * the hex filter; one static instance serves every widget it is installed on.
 */
#include "ui/ir/ir_code_key_filter.h"

#include <QKeyEvent>

namespace ridadu {

void IrCodeKeyFilter::install(QObject *widget)
{
    static IrCodeKeyFilter shared;
    widget->installEventFilter(&shared);
}

bool IrCodeKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (text.contains(QChar(u' ')) || text.contains(QChar(16)))
            return true;
    }
    return HexKeyFilter::eventFilter(watched, event);
}

} // namespace ridadu
