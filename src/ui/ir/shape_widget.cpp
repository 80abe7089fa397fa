/*
 * Paints one fixed shape per widget; the constructor stores its kind and colours and makes the
 * widget ignore the mouse, so clicks reach whatever lies beneath it.
 */
#include "ui/ir/shape_widget.h"

#include <QPainter>

namespace ridadu {

ShapeWidget::ShapeWidget(Kind kind, const QColor &border, const QColor &fill, QWidget *parent)
    : QWidget(parent), kind_(kind), border_(border), fill_(fill)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(border_, 1));
    p.setBrush(fill_.isValid() ? QBrush(fill_) : QBrush(Qt::NoBrush));
    // The half-pixel inset keeps the 1-pixel pen on whole pixels and inside the widget's edges.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (kind_ == Kind::Circle)
        p.drawEllipse(r);
    else
        p.drawRoundedRect(r, 8, 8);
}

} // namespace ridadu
