#pragma once
// A small "…" button that draws its three dots itself, in the button's text
// colour: the font's ellipsis is wider than a button in a tight spot, and a
// style's margins would leave no room for it.

#include <QToolButton>

namespace ridadu {

class EllipsisButton : public QToolButton {
    Q_OBJECT
public:
    explicit EllipsisButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ridadu
