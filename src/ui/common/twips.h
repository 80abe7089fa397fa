#pragma once
// Window positions are laid out in twips; 15 twips make one pixel at 96 dpi.

#include <QRect>

namespace ridadu {

constexpr int px(int twips)
{
    return twips / 15;
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

} // namespace ridadu
