#pragma once

#include <vector>

/** A two-species Gray-Scott reaction-diffusion field on a 128 x 96 grid that wraps
    around at every edge. Cell (col, row) lives at index row * width + col; both
    species stay within 0..1.

    Audio thread only: the processor advances, seeds and stamps it; other threads see
    the field only through the processor's display copy. Nothing here allocates after
    construction. */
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

    std::vector<float> u;     // species U, the substrate
    std::vector<float> v;     // species V, the catalyst every source reads
    std::vector<float> uNext; // work arrays of one iteration; swapped with u and v
    std::vector<float> vNext;

    float feed = 0.0545f; // feed rate F of the current iterations
    float kill = 0.062f;  // kill rate k of the current iterations
};
