#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "field/SnapshotFlag.h"

/** A two-species Gray-Scott reaction-diffusion field on a 128 x 96 grid that wraps
    around at every edge. Cell (col, row) lives at index row * width + col; both
    species stay within 0..1.

    Two snapshot slots (0 = A, 1 = B) hold copies of both species; while the morph is
    on the field is their crossfade instead of the simulation.

    Audio thread only: the processor advances, seeds, stamps, captures and installs
    it; other threads see the field only through the processor's display copy, the
    snapshot flags and, under the processor's snapshot lock, the slot arrays. Nothing
    here allocates after construction. */
class ReactionDiffusion
{
public:
    static constexpr int width = 128;
    static constexpr int height = 96;
    static constexpr int numCells = width * height;

    /** Diffusion rates of U and V (constant). */
    static constexpr float diffU = 0.16f;
    static constexpr float diffV = 0.08f;

    ReactionDiffusion();

    /** Replaces the whole field by a deterministic random start: U = 1, V = 0, then
        sixteen squares of V = 0.5, U = 0.25 placed by an MT19937 seeded with seedValue. */
    void seed (int seedValue);

    /** One iteration of the update rule with the current feed and kill rates. */
    void step() noexcept;

    /** Iterations that one control tick runs for a given flow (0..1): 1 to 6. */
    static int iterationsForFlow (float flow) noexcept;

    static constexpr int numSlots = 2;

    /** Copies u and v into slot s and marks it filled. */
    void captureSnapshot (int slot) noexcept;

    /** Marks slot s empty; its arrays keep their content. */
    void clearSnapshot (int slot) noexcept;

    /** Copies a loaded snapshot into slot s and marks it filled, if both arrays hold
        exactly one value per cell; otherwise leaves the slot as it was. Returns
        whether it installed. */
    bool installSnapshot (int slot, const std::vector<float>& newU, const std::vector<float>& newV) noexcept;

    /** Makes the field slot s's capture again (both species), if the slot holds one.
        Returns whether it did. */
    bool startFromSnapshot (int slot) noexcept;

    /** Whether a loaded snapshot of these arrays would be installed. */
    static bool isInstallable (const std::vector<float>& newU, const std::vector<float>& newV) noexcept;

    /** One morph tick: with both slots filled, every cell of u and v becomes
        A + (B - A) * t with t = amount clamped to 0..1 (NaN counts as 0). With a slot
        empty the field is left as it is. Returns whether it crossfaded. */
    bool crossfade (float amount) noexcept;

    /** How many times seed, step, crossfade and note stamps have changed u and v: work
        computed from the field can tell cheaply that it has gone stale. (A direct write
        to u or v does not count; FieldLookahead compares the cells before it relies on
        its work.) */
    std::uint32_t changeCount() const noexcept { return changes; }
    void markChanged() noexcept { ++changes; }

    std::vector<float> u;     // species U, the substrate
    std::vector<float> v;     // species V, the catalyst every source reads
    std::vector<float> uNext; // work arrays of one iteration; swapped with u and v
    std::vector<float> vNext;

    float feed = 0.0545f; // feed rate F of the current iterations
    float kill = 0.062f;  // kill rate k of the current iterations

    // Snapshot slots A and B: sized and zeroed at construction, never resized. Written
    // on the audio thread only; the flags say whether a slot holds a capture.
    std::array<std::vector<float>, numSlots> snapU;
    std::array<std::vector<float>, numSlots> snapV;
    std::array<SnapshotFlag, numSlots> hasSnap;

private:
    std::uint32_t changes = 0;
};
