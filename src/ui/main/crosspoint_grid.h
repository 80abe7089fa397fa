#pragma once
// The 64 crosspoint buttons (Command1, index 10 x output + input) in eight
// output panels, with each panel's large output number. A click asks for that
// route; the lamps above the buttons belong to LampGrid. A locked output's
// buttons ask for nothing and say why; its number turns red. A route staged in
// Take mode shows on its button and number in a look of its own.

#include "model/io_names.h"
#include "model/routing_change.h"

#include <QObject>

#include <array>
#include <cstdint>

class QLabel;
class QPushButton;
class QWidget;

namespace ridadu {

class CrosspointGrid : public QObject {
    Q_OBJECT
public:
    static constexpr int Outputs = 8;
    static constexpr int Inputs = 8;

    explicit CrosspointGrid(QWidget *window);

    // Every button and output number with its output, for a context menu.
    QList<std::pair<QWidget *, int>> outputWidgets() const;
    // Tooltips and accessible names say the ports' names; captions stay.
    void showNames(const IoNames &names);
    // Bit k set: output k + 1 is locked.
    void showLocks(std::uint8_t lockedOutputs);
    // The staged input of each output, 0 for none.
    void showPending(const InputPerOutput &pending);

signals:
    void routeRequested(int input, int output);

private:
    void showTexts();
    bool isLocked(int output) const { return locked_ & (1u << (output - 1)); }
    QPushButton *button(int output, int input) const
    {
        return buttons_[std::size_t((output - 1) * Inputs + input - 1)];
    }

    std::array<QPushButton *, Outputs * Inputs> buttons_{};
    std::array<QLabel *, Outputs> outputLabels_{};
    IoNames names_;
    std::uint8_t locked_ = 0;
    InputPerOutput pending_{};
};

} // namespace ridadu
