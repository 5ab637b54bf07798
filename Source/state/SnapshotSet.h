#pragma once

#include <array>
#include <vector>

/** Both snapshot slots as a saved state carries them, off the audio thread: what a
    save writes, or what a load decoded (empty arrays where it had nothing). */
struct SnapshotSet
{
    static constexpr int numSlots = 2;

    std::array<std::vector<float>, numSlots> u; // slot 0 = A, 1 = B
    std::array<std::vector<float>, numSlots> v;
    std::array<bool, numSlots> filled {};       // for saving: the slot holds a capture
};
