#pragma once

#include <array>
#include <atomic>
#include <limits>

#include "modulation/TendraMod.h"

/** What each modulation target's stage took in the last block, for the editor's arcs:
    the parameter's ramped normalised value plus the smoothed sum, clamped to 0..1 as
    the stage clamps it (for "Volume" the gain factor 1 + offset, 0..2; for "Morph" the
    crossfade amount of the last tick). The audio thread writes each slot once per block
    (Morph once per tick) with one relaxed store; readers may see slots of two different
    blocks. A slot never written yet reads NaN. */
class AppliedModulation
{
public:
    AppliedModulation() noexcept
    {
        for (auto& value : values)
            value.store (std::numeric_limits<float>::quiet_NaN(), std::memory_order_relaxed);
    }

    void publish (int target, float value) noexcept
    {
        if (target > TendraMod::none && target < TendraMod::numTargets)
            values[(size_t) target].store (value, std::memory_order_relaxed);
    }

    /** The slot's last value; NaN for "None", a slot outside the list or one not yet written. */
    float read (int target) const noexcept
    {
        if (target <= TendraMod::none || target >= TendraMod::numTargets)
            return std::numeric_limits<float>::quiet_NaN();

        return values[(size_t) target].load (std::memory_order_relaxed);
    }

private:
    std::array<std::atomic<float>, TendraMod::numTargets> values;
};
