#pragma once
// The 512-slot receive ring. 511 unread bytes fit; a byte that finds the ring
// full is dropped rather than wiping what is already waiting.

#include <array>
#include <cstdint>

namespace ridadu {

class RxRing {
public:
    static constexpr int Slots = 512;
    // One slot stays empty, so a full ring can be told from an empty one.
    static constexpr int Capacity = Slots - 1;

    RxRing() { clear(); }

    void clear();
    // Stores as many of the bytes as fit, in order; returns how many were stored.
    int put(const std::uint8_t *data, int length);
    int count() const { return (write_ - read_ + Slots) % Slots; }
    int freeSpace() const { return Capacity - count(); }
    std::uint8_t takeByte();
    void skip(int n);

private:
    std::array<std::uint8_t, Slots> slots_{};
    std::int16_t write_ = 0;
    std::int16_t read_ = 0;
};

} // namespace ridadu
