#pragma once
// The 64 crosspoint buttons (Command1, index 10 x output + input) in eight
// output panels, with each panel's large output number. A click asks for that
// route; the lamps above the buttons belong to LampGrid.

#include <QObject>

#include <array>

class QLabel;
class QPushButton;
class QWidget;

namespace ridadu {

struct PortNames;

class CrosspointGrid : public QObject {
    Q_OBJECT
public:
    static constexpr int Outputs = 8;
    static constexpr int Inputs = 8;

    explicit CrosspointGrid(QWidget *window);

    // Every button and output number, for a context menu on the grid.
    QList<QWidget *> widgets() const;
    // Tooltips and accessible names say the ports' names; captions stay.
    void showNames(const PortNames &names);

signals:
    void routeRequested(int input, int output);

private:
    QPushButton *button(int output, int input) const
    {
        return buttons_[std::size_t((output - 1) * Inputs + input - 1)];
    }

    std::array<QPushButton *, Outputs * Inputs> buttons_{};
    std::array<QLabel *, Outputs> outputLabels_{};
};

} // namespace ridadu
