/*
 * Fixed-size round indicator whose fill follows setLit and whose accessible description reads "on"
 * or "off" to match.
 */
#include "ui/common/lamp_widget.h"

#include <QPainter>

namespace ridadu {

LampWidget::LampWidget(const QColor &colour, QWidget *parent) : QWidget(parent), colour_(colour)
{
    setFixedSize(Diameter, Diameter);
    setAccessibleDescription(QStringLiteral("off"));
}

void LampWidget::setLit(bool lit)
{
    // An unchanged state costs no repaint.
    if (lit == lit_)
        return;
    lit_ = lit;
    setAccessibleDescription(lit ? QStringLiteral("on") : QStringLiteral("off"));
    update();
}

void LampWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(lit_ ? QBrush(colour_) : QBrush(Qt::NoBrush));
    // The half-pixel inset keeps the 1-pixel outline inside the 17-pixel square.
    p.drawEllipse(QRectF(0.5, 0.5, Diameter - 1.0, Diameter - 1.0));
}

} // namespace ridadu
