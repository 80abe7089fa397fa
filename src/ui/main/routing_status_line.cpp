/*
 * A small word-wrapped label placed in twips near the top of the window; say shows the text and
 * also gives it to screen readers as the accessible description.
 */
#include "ui/main/routing_status_line.h"

#include "ui/common/twips.h"

namespace ridadu {

RoutingStatusLine::RoutingStatusLine(QWidget *window) : QLabel(window)
{
    setObjectName(QStringLiteral("routingStatus"));
    setGeometry(twipsRect(6450, 270, 3300, 510)); // right of output 1's number
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
}

void RoutingStatusLine::say(const QString &text)
{
    setText(text);
    setAccessibleDescription(text);
}

} // namespace ridadu
