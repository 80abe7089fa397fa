#pragma once
// A small circular lamp: lit draws the body solid in its colour, dark leaves
// the body transparent so only the outline shows.

#include <QColor>
#include <QWidget>

namespace ridadu {

class LampWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int Diameter = 17; // 255 twips

    LampWidget(const QColor &colour, QWidget *parent = nullptr);

    bool isLit() const { return lit_; }
    void setLit(bool lit);
    QColor colour() const { return colour_; }

    QSize sizeHint() const override { return {Diameter, Diameter}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor colour_;
    bool lit_ = false;
};

} // namespace ridadu
