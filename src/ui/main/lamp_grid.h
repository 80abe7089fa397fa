#pragma once
// The 64 routing lamps: for each output a row (Shape17..Shape24) of eight
// lamps, one per input. They change only when the switcher reports a routing.

#include <QWidget>

#include <array>

namespace ridadu {

class LampWidget;
struct IoNames;

class LampGrid {
public:
    static constexpr int Outputs = 8;
    static constexpr int Inputs = 8;
    using Row = std::array<LampWidget *, Inputs>;

    // Creates the lamps as children of parent at their window positions.
    explicit LampGrid(QWidget *parent);

    // The row of output (1..8) shows input; an input outside 1..8 shows input 1,
    // other outputs change nothing.
    void showRouting(int output, int input);

    // Tooltips and accessible names say the ports' names.
    void showNames(const IoNames &names);

    const Row &row(int output) const { return rows_[std::size_t(output - 1)]; }
    // Lamp offsets in twips within a row; the gap after the fourth lamp is narrower.
    static constexpr std::array<int, Inputs> LampOffsets{0, 480, 960, 1440, 1800, 2280, 2760, 3240};

private:
    std::array<Row, Outputs> rows_{};
};

} // namespace ridadu
