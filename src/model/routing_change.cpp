/*
 * Turns a RoutingChange's inputs per output into output bit masks, route groups per input and the
 * short texts for the Undo and Redo entries. Outputs and inputs travel as 8-bit masks where bit k
 * stands for number k + 1, and input values outside 1..8, such as the 0 of an untouched output,
 * are skipped throughout.
 */
#include "model/routing_change.h"

#include "core/texts_routing.h"

#include <QStringList>

#include <bit>

namespace ridadu {

namespace {
// k must be 0..7 for the bit to fit the byte.
std::uint8_t bit(int k)
{
    return std::uint8_t(1u << k);
}

// The inputs (as bits) named for the change's outputs.
std::uint8_t inputsOf(const InputPerOutput &inputs)
{
    // Outputs fed by the same input share one bit: inputs 3, 3, 5 give bits 2 and 4.
    std::uint8_t named = 0;
    for (const int input : inputs)
        if (input >= 1 && input <= 8)
            named |= bit(input - 1);
    return named;
}

QString inputsText(std::uint8_t inputs)
{
    return (std::popcount(inputs) == 1 ? texts::OneInput : texts::SomeInputs)
        .arg(numberListText(inputs));
}
} // namespace

// An output counts as moved by its after value alone, so one with a before input but an after of 0
// is left out of the mask.
std::uint8_t RoutingChange::outputs() const
{
    std::uint8_t moved = 0;
    for (int k = 0; k < 8; ++k)
        if (after[std::size_t(k)] != 0)
            moved |= bit(k);
    return moved;
}

// Outputs not named stay 0 in both arrays, so only(bit(0)) of a change on outputs 1 and 2 has
// outputs() == 1.
RoutingChange RoutingChange::only(std::uint8_t outputs) const
{
    RoutingChange part;
    for (int k = 0; k < 8; ++k)
        if (outputs & bit(k)) {
            part.before[std::size_t(k)] = before[std::size_t(k)];
            part.after[std::size_t(k)] = after[std::size_t(k)];
        }
    return part;
}

std::array<std::uint8_t, 8> outputsByInput(const InputPerOutput &inputs, std::uint8_t outputs)
{
    std::array<std::uint8_t, 8> byInput{};
    for (int k = 0; k < 8; ++k) {
        const int input = inputs[std::size_t(k)];
        // Inputs 3, 3, 5 for outputs 1..3, with those outputs asked for, give byInput[2] = 0b011
        // and byInput[4] = 0b100.
        if ((outputs & bit(k)) && input >= 1 && input <= 8)
            byInput[std::size_t(input - 1)] |= bit(k);
    }
    return byInput;
}

QString numberListText(std::uint8_t bits)
{
    QStringList parts;
    // Bits 0, 2, 3, 4 give "1, 3–5"; a run of only two, like bits 0 and 1, stays "1, 2".
    for (int k = 0; k < 8;) {
        if (!(bits & bit(k))) {
            ++k;
            continue;
        }
        int end = k;
        while (end + 1 < 8 && (bits & bit(end + 1)))
            ++end;
        if (end - k >= 2) {
            parts << QStringLiteral("%1–%2").arg(k + 1).arg(end + 1);
        } else {
            for (int n = k; n <= end; ++n)
                parts << QString::number(n + 1);
        }
        k = end + 1;
    }
    return parts.join(QStringLiteral(", "));
}

QString outputsText(std::uint8_t outputs)
{
    return (std::popcount(outputs) == 1 ? texts::OneOutput : texts::SomeOutputs)
        .arg(numberListText(outputs));
}

QString undoText(const RoutingChange &change)
{
    return texts::UndoChange.arg(outputsText(change.outputs()), inputsText(inputsOf(change.after)));
}

QString redoText(const RoutingChange &change)
{
    return texts::RedoChange.arg(outputsText(change.outputs()), inputsText(inputsOf(change.after)));
}

} // namespace ridadu
