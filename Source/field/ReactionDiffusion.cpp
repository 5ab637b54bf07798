#include "field/ReactionDiffusion.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
constexpr int W = ReactionDiffusion::width;
constexpr int H = ReactionDiffusion::height;

// What the update of one cell needs of one species. The sums of left and right
// neighbours are shared: a row's pair sums are its own "left + right" and, for the row
// below, "up-left + up-right". The additions keep the rule's order
// ((left + right) + up) + down and ((up-left + up-right) + down-left) + down-right.
struct Neighbourhood
{
    float centre, leftPlusRight, up, down, upLeftPlusUpRight, downLeft, downRight;
};

inline float laplacian (const Neighbourhood& x) noexcept
{
    return 0.2f * (x.leftPlusRight + x.up + x.down)
         + 0.05f * (x.upLeftPlusUpRight + x.downLeft + x.downRight)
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

inline CellPair updateCell (const Neighbourhood& u, const Neighbourhood& v, float feed, float feedPlusKill) noexcept
{
    const float reaction = u.centre * v.centre * v.centre;
    return { clamp01 (u.centre + ReactionDiffusion::diffU * laplacian (u) - reaction + feed * (1.0f - u.centre)),
             clamp01 (v.centre + ReactionDiffusion::diffV * laplacian (v) + reaction - feedPlusKill * v.centre) };
}

// One prepared input row: the row with its wrapped neighbours on both ends
// ([row[W-1], row[0..W-1], row[0]]) and the sums row[c-1] + row[c+1] for every column.
constexpr int paddedWidth = W + 2;
constexpr int preparedStride = 2 * W + 4 * 4; // padded row, pair sums, some slack for alignment

struct PreparedRow
{
    float* padded;
    float* pairs;
};

inline void prepareRow (const float* row, PreparedRow out) noexcept
{
    out.padded[0] = row[W - 1];
    std::copy (row, row + W, out.padded + 1);
    out.padded[W + 1] = row[0];

    for (int c = 0; c < W; ++c)
        out.pairs[c] = out.padded[c] + out.padded[c + 2];
}

struct SpeciesRows
{
    const float* upPadded;
    const float* upPairs;
    const float* midPadded;
    const float* midPairs;
    const float* downPadded;
};

// Updates one row. With the wrap already in the prepared rows every column runs the
// same vectorised loop. Out of line, with a clone per instruction set, so the restrict
// promises hold and wider vectors are used where the CPU has them.
[[gnu::noinline, gnu::target_clones ("avx512f", "avx2", "default")]]
void sweepRow (const float* __restrict uUp, const float* __restrict uUpPairs, const float* __restrict uMid,
               const float* __restrict uMidPairs, const float* __restrict uDown,
               const float* __restrict vUp, const float* __restrict vUpPairs, const float* __restrict vMid,
               const float* __restrict vMidPairs, const float* __restrict vDown,
               float* __restrict uOut, float* __restrict vOut, float feed, float feedPlusKill) noexcept
{
    for (int c = 0; c < W; ++c)
    {
        const Neighbourhood u { uMid[c + 1], uMidPairs[c], uUp[c + 1], uDown[c + 1], uUpPairs[c], uDown[c], uDown[c + 2] };
        const Neighbourhood v { vMid[c + 1], vMidPairs[c], vUp[c + 1], vDown[c + 1], vUpPairs[c], vDown[c], vDown[c + 2] };
        const auto next = updateCell (u, v, feed, feedPlusKill);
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
      scratch ((size_t) (6 * preparedStride), 0.0f)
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

    // Three prepared rows per species in a ring: above, at and below the row being updated.
    PreparedRow uRing[3], vRing[3];

    for (int i = 0; i < 3; ++i)
    {
        float* base = scratch.data() + i * preparedStride;
        uRing[i] = { base, base + W + 4 };
        base += 3 * preparedStride;
        vRing[i] = { base, base + W + 4 };
    }

    auto prepare = [&] (int row, int slot)
    {
        prepareRow (u.data() + row * W, uRing[slot]);
        prepareRow (v.data() + row * W, vRing[slot]);
    };

    prepare (H - 1, 0);
    prepare (0, 1);
    prepare (1, 2);

    for (int r = 0; r < H; ++r)
    {
        const auto& uu = uRing[r % 3];
        const auto& um = uRing[(r + 1) % 3];
        const auto& ud = uRing[(r + 2) % 3];
        const auto& vu = vRing[r % 3];
        const auto& vm = vRing[(r + 1) % 3];
        const auto& vd = vRing[(r + 2) % 3];

        sweepRow (uu.padded, uu.pairs, um.padded, um.pairs, ud.padded,
                  vu.padded, vu.pairs, vm.padded, vm.pairs, vd.padded,
                  uNext.data() + r * W, vNext.data() + r * W, feed, feedPlusKill);

        // The row above is done with: its slot takes the row below the next one.
        if (r + 1 < H)
            prepare ((r + 2) % H, r % 3);
    }

    u.swap (uNext);
    v.swap (vNext);
}

int ReactionDiffusion::iterationsForFlow (float flow) noexcept
{
    return (int) std::lround (5.0f * flow) + 1;
}
