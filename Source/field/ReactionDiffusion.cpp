#include "field/ReactionDiffusion.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
constexpr int W = ReactionDiffusion::width;
constexpr int H = ReactionDiffusion::height;

// The nine cells of one species around the cell being updated.
struct Neighbourhood
{
    float left, centre, right, upLeft, up, upRight, downLeft, down, downRight;
};

inline Neighbourhood gather (const float* up, const float* mid, const float* down, int l, int c, int r) noexcept
{
    return { mid[l], mid[c], mid[r], up[l], up[c], up[r], down[l], down[c], down[r] };
}

inline float laplacian (const Neighbourhood& x) noexcept
{
    return 0.2f * (x.left + x.right + x.up + x.down)
         + 0.05f * (x.upLeft + x.upRight + x.downLeft + x.downRight)
         - x.centre;
}

inline float clamp01 (float x) noexcept
{
    return std::min (std::max (x, 0.0f), 1.0f);
}

struct CellPair
{
    float u, v;
};

// The update rule of one cell. The interior loop and the wrapped border columns both
// use it, so every cell gets exactly the same arithmetic.
inline CellPair updateCell (const Neighbourhood& u, const Neighbourhood& v, float feed, float feedPlusKill) noexcept
{
    const float reaction = u.centre * v.centre * v.centre;
    return { clamp01 (u.centre + ReactionDiffusion::diffU * laplacian (u) - reaction + feed * (1.0f - u.centre)),
             clamp01 (v.centre + ReactionDiffusion::diffV * laplacian (v) + reaction - feedPlusKill * v.centre) };
}

constexpr int paddedWidth = W + 2;

// Copies a row with its wrapped neighbours on both ends: [row[W-1], row[0..W-1], row[0]].
inline void padRow (const float* row, float* padded) noexcept
{
    padded[0] = row[W - 1];
    std::copy (row, row + W, padded + 1);
    padded[W + 1] = row[0];
}

// Updates one row from padded input rows. With the wrap already in the padding every
// column runs the same vectorised loop. Out of line, with a clone per instruction set,
// so the restrict promises hold and wider vectors are used where the CPU has them.
[[gnu::noinline, gnu::target_clones ("avx512f", "avx2", "default")]]
void sweepRow (const float* __restrict uUp, const float* __restrict uMid, const float* __restrict uDown,
               const float* __restrict vUp, const float* __restrict vMid, const float* __restrict vDown,
               float* __restrict uOut, float* __restrict vOut, float feed, float feedPlusKill) noexcept
{
    for (int c = 0; c < W; ++c)
    {
        const auto next = updateCell (gather (uUp, uMid, uDown, c, c + 1, c + 2),
                                      gather (vUp, vMid, vDown, c, c + 1, c + 2),
                                      feed, feedPlusKill);
        uOut[c] = next.u;
        vOut[c] = next.v;
    }
}
}

ReactionDiffusion::ReactionDiffusion()
    : u ((size_t) numCells, 1.0f),
      v ((size_t) numCells, 0.0f),
      uNext ((size_t) numCells, 1.0f),
      vNext ((size_t) numCells, 0.0f),
      paddedRows ((size_t) (6 * (width + 2)), 0.0f)
{
}

void ReactionDiffusion::seed (int seedValue)
{
    std::fill (u.begin(), u.end(), 1.0f);
    std::fill (v.begin(), v.end(), 0.0f);

    std::mt19937 gen ((std::mt19937::result_type) (unsigned int) seedValue);

    for (int square = 0; square < 16; ++square)
    {
        const int cx = (int) (gen() & 127u);
        int cy = (int) (gen() & 127u);

        while (cy >= H)
            cy = (int) (gen() & 127u);

        const int h = (int) (gen() & 3u) + 2;

        for (int dy = -h; dy <= h; ++dy)
        {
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
    const float feedPlusKill = feed + kill;

    // Three padded rows per species in a ring: above, at and below the row being updated.
    float* uRing[3];
    float* vRing[3];

    for (int i = 0; i < 3; ++i)
    {
        uRing[i] = paddedRows.data() + i * paddedWidth;
        vRing[i] = paddedRows.data() + (3 + i) * paddedWidth;
    }

    auto pad = [&] (int row, int slot)
    {
        padRow (u.data() + row * W, uRing[slot]);
        padRow (v.data() + row * W, vRing[slot]);
    };

    pad (H - 1, 0);
    pad (0, 1);
    pad (1, 2);

    for (int r = 0; r < H; ++r)
    {
        const int up = r % 3, mid = (r + 1) % 3, down = (r + 2) % 3;

        sweepRow (uRing[up], uRing[mid], uRing[down], vRing[up], vRing[mid], vRing[down],
                  uNext.data() + r * W, vNext.data() + r * W, feed, feedPlusKill);

        // The row above is done with: it becomes the row below the next one.
        if (r + 1 < H)
            pad ((r + 2) % H, up);
    }

    u.swap (uNext);
    v.swap (vNext);
}

int ReactionDiffusion::iterationsForFlow (float flow) noexcept
{
    return (int) std::lround (5.0f * flow) + 1;
}
