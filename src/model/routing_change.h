#pragma once
// One change of the switcher's routing as it reported it: for each output it
// moved, the input before and after. Undo routes the outputs back, Redo routes
// them again; the texts say which outputs and inputs that means.

#include <QString>

#include <array>
#include <cstdint>

namespace ridadu {

// Index k: output k + 1; 0 where no input is named.
using InputPerOutput = std::array<int, 8>;

struct RoutingChange {
    InputPerOutput before{};
    InputPerOutput after{}; // 0 where the change left the output alone

    // Bit k: output k + 1 moved.
    std::uint8_t outputs() const;
    bool isEmpty() const { return outputs() == 0; }
    // The same change for the named outputs only.
    RoutingChange only(std::uint8_t outputs) const;
    bool operator==(const RoutingChange &) const = default;
};

// For each input (index k: input k + 1) the outputs among `outputs` that
// inputs names for it: one route frame each.
std::array<std::uint8_t, 8> outputsByInput(const InputPerOutput &inputs, std::uint8_t outputs);

// "1, 2", "1–8", "1, 3–5": the numbers of the bits set (bit k: k + 1), runs of
// three or more as a range.
QString numberListText(std::uint8_t bits);
// "output 3", "outputs 1–8"
QString outputsText(std::uint8_t outputs);
// "Undo: outputs 1–8 back from input 3"
QString undoText(const RoutingChange &change);
// "Redo: outputs 1–8 to input 3"
QString redoText(const RoutingChange &change);

} // namespace ridadu
