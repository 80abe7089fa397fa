/*
 * Draws a tool button's frame through the style with its text left out, then paints three square
 * dots centred in it. The "…" text stays set for accessibility only.
 */
#include "ui/common/ellipsis_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

namespace ridadu {

EllipsisButton::EllipsisButton(QWidget *parent) : QToolButton(parent)
{
    setText(QStringLiteral("\u2026")); // what a screen reader and the accessible tree see
}

void EllipsisButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Without clearing, the style would also draw the ellipsis glyph over the dots.
    option.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    // For a 24 x 20 button: dot 2, gap (24 - 6) / 4 = 4, left (24 - 6 - 8) / 2 = 5, top 10 + 1 =
    // 11.
    const int dot = std::max(2, height() / 10);
    const int gap = std::max(1, (width() - 3 * dot) / 4);
    const int left = (width() - 3 * dot - 2 * gap) / 2;
    const int top = height() / 2 + dot / 2;
    const QColor ink =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    for (int k = 0; k < 3; ++k)
        painter.fillRect(left + k * (dot + gap), top, dot, dot, ink);
}

} // namespace ridadu
