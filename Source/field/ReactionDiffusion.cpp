/*
 * Builds, seeds and advances the field. The sweep itself runs in FieldSweep over raw pointers, so
 * the grid size and diffusion rates are checked against FieldSweep's at compile time. The
 * constructor sizes every array once, and later calls only overwrite or swap them.
 */
#include "field/ReactionDiffusion.h"

#include "field/FieldSweep.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
constexpr int W = ReactionDiffusion::width;
constexpr int H = ReactionDiffusion::height;

// FieldSweep indexes the arrays by its own width and height, so a mismatch would read or write
// outside them.
static_assert (W == FieldSweep::width && H == FieldSweep::height);
static_assert (ReactionDiffusion::diffU == FieldSweep::diffU && ReactionDiffusion::diffV == FieldSweep::diffV);
}

ReactionDiffusion::ReactionDiffusion()
    : u ((size_t) numCells, 1.0f),
      v ((size_t) numCells, 0.0f),
      uNext ((size_t) numCells, 1.0f),
      vNext ((size_t) numCells, 0.0f)
{
    for (int s = 0; s < numSlots; ++s)
    {
        snapU[(size_t) s].assign ((size_t) numCells, 0.0f);
        snapV[(size_t) s].assign ((size_t) numCells, 0.0f);
    }
}

void ReactionDiffusion::seed (int seedValue)
{
    markChanged();
    std::fill (u.begin(), u.end(), 1.0f);
    std::fill (v.begin(), v.end(), 0.0f);

    // Casting through unsigned gives negative seeds a fixed, repeatable generator state.
    std::mt19937 gen ((std::mt19937::result_type) (unsigned int) seedValue);

    for (int square = 0; square < 16; ++square)
    {
        // Masking to 0..127 covers the 128 columns exactly. The row is redrawn until it falls
        // below 96, which keeps it uniform.
        const int cx = (int) (gen() & 127u);
        int cy = (int) (gen() & 127u);

        while (cy >= H)
            cy = (int) (gen() & 127u);

        // Half-size 2..5, so each square is 5 to 11 cells on a side.
        const int h = (int) (gen() & 3u) + 2;

        for (int dy = -h; dy <= h; ++dy)
        {
            // Adding H is enough because |dy| is at most 5.
            const int row = (cy + dy + H) % H;

            for (int dx = -h; dx <= h; ++dx)
            {
                const int cell = row * W + (cx + dx + W) % W;
                v[(size_t) cell] = 0.5f;
                u[(size_t) cell] = 0.25f;
            }
        }
    }
}

void ReactionDiffusion::step() noexcept
{
    FieldSweep::iterate (u.data(), v.data(), uNext.data(), vNext.data(), feed, kill);
    markChanged();
    // Swapping exchanges buffers instead of copying. The old state left in uNext and vNext is
    // overwritten by the next iterate.
    u.swap (uNext);
    v.swap (vNext);
}

int ReactionDiffusion::iterationsForFlow (float flow) noexcept
{
    // lround rounds halves away from zero. Flow 0 gives 1, 0.5 gives lround(2.5) + 1 = 4, and 1
    // gives 6.
    return (int) std::lround (5.0f * flow) + 1;
}
