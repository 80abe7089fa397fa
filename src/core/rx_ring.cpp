/*
 * Circular byte buffer: put writes at write_, and takeByte and skip advance read_, both wrapping
 * modulo Slots.
 */
#include "core/rx_ring.h"

namespace ridadu {

void RxRing::clear()
{
    slots_.fill(0);
    write_ = 0;
    read_ = 0;
}

int RxRing::put(const std::uint8_t *data, int length)
{
    // With 500 bytes waiting, freeSpace is 11, so a put of 20 stores 11 and drops the last 9.
    const int stored = length < freeSpace() ? length : freeSpace();
    for (int i = 0; i < stored; ++i) {
        slots_[std::size_t(write_)] = data[i];
        write_ = std::int16_t((write_ + 1) % Slots);
    }
    return stored > 0 ? stored : 0;
}

std::uint8_t RxRing::takeByte()
{
    if (count() == 0)
        return 0;
    const auto b = slots_[std::size_t(read_)];
    skip(1);
    return b;
}

void RxRing::skip(int n)
{
    int r = read_ + n;
    if (r > Slots - 1)
        r -= Slots;
    read_ = std::int16_t(r);
}

} // namespace ridadu
