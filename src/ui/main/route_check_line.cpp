#include "ui/main/route_check_line.h"

#include "session/route_check.h"
#include "ui/common/twips.h"

namespace ridadu {

namespace {
// In twips: between the last row of buttons and the selector row.
constexpr int LineLeft = 6000;
constexpr int LineTop = 6255;
constexpr int LineWidth = 8055;
constexpr int LineHeight = 195;
} // namespace

RouteCheckLine::RouteCheckLine(RouteCheck &check, QWidget *window) : QLabel(window)
{
    setObjectName(QStringLiteral("RouteCheckLine"));
    setGeometry(twipsRect(LineLeft, LineTop, LineWidth, LineHeight));
    setAccessibleName(QStringLiteral("Route check"));
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    QPalette red = palette();
    red.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    setPalette(red);
    connect(&check, &RouteCheck::routeNotTaken, this,
            [this](const QList<RouteMiss> &, const QString &text) {
                setText(text);
                setToolTip(text); // the whole line, should it not fit
            });
    connect(&check, &RouteCheck::allTaken, this, [this] {
        clear();
        setToolTip({});
    });
}

} // namespace ridadu
