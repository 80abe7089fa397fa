#pragma once
// The 64 crosspoint buttons (Command1, index 10 x output + input) in eight
// output panels, with each panel's large output number. A click asks for that
// route; the lamps above the buttons belong to LampGrid.

#include <QObject>

class QWidget;

namespace ridadu {

class CrosspointGrid : public QObject {
    Q_OBJECT
public:
    static constexpr int Outputs = 8;
    static constexpr int Inputs = 8;

    explicit CrosspointGrid(QWidget *window);

signals:
    void routeRequested(int input, int output);
};

} // namespace ridadu
