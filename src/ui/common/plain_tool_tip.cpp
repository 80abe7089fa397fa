#include "ui/common/plain_tool_tip.h"

#include <QEvent>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace ridadu {

namespace {
class PlainToolTipFilter final : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        const QString text = widget->toolTip();
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // Escaped and wrapped, so the tip is always rich text that shows the
        // characters as they are.
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                           Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal), widget, {},
                           widget->toolTipDuration());
        return true;
    }
};
} // namespace

void showToolTipAsPlainText(QWidget *widget)
{
    static PlainToolTipFilter filter;
    widget->installEventFilter(&filter);
}

} // namespace ridadu
