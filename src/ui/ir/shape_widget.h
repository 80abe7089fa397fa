#pragma once
// A drawn shape for the IR routing window: an outlined circle or a filled
// rectangle with curved corners. It shows only; it takes no input.

#include <QColor>
#include <QWidget>

namespace ridadu {

class ShapeWidget : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Circle, RoundedRectangle };

    // An invalid fill leaves the inside transparent.
    ShapeWidget(Kind kind, const QColor &border, const QColor &fill, QWidget *parent);

    QColor fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Kind kind_;
    QColor border_;
    QColor fill_;
};

} // namespace ridadu
