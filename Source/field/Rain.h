#pragma once

#include <cstdint>
#include <random>

/** Drops at random places in the field, from none at 0 up to four a second at 1 (the rate
    grows with the square of the amount, so the low end is fine). One chance per control
    tick, from a generator of its own seeded with a fixed value: two fresh instances rain
    the same drops, and a render repeats. Audio thread. */
class Rain
{
public:
    static constexpr double maxDropsPerSecond = 4.0;
    static constexpr std::uint32_t seedValue = 0x7e4d2a1u;

    Rain() { restart(); }

    /** Back to the drops of a fresh instance. */
    void restart() noexcept { generator.seed (seedValue); }

    /** One control tick at amount 0..1, with ticksPerSecond ticks a second: true when a
        drop falls, and where (field-normalised). At 0 (or NaN) the generator stands still. */
    bool tick (float amount, double ticksPerSecond, float& x, float& y) noexcept
    {
        if (! (amount > 0.0f) || ! (ticksPerSecond > 0.0))
            return false;

        const double a = amount < 1.0f ? (double) amount : 1.0;
        const double chance = maxDropsPerSecond * a * a / ticksPerSecond;

        if (uniform() >= chance)
            return false;

        x = (float) uniform();
        y = (float) uniform();
        return true;
    }

private:
    // 24 bits of the generator as a number in 0..1: the same on every standard library.
    double uniform() noexcept { return (double) (generator() >> 8) * (1.0 / 16777216.0); }

    std::mt19937 generator;
};
