// The field's update rule, swept fast. This file is compiled with
// -fno-signed-zeros -ffinite-math-only so that the clamp to 0..1 becomes plain min/max
// instructions instead of compares and blends. The field never holds NaN or -0
// (it starts at +0..1 and the rule cannot make either from such values), so the results
// are exactly those of the rule; a test compares them bit for bit with a plain sweep.

#include "field/FieldSweep.h"

#include <algorithm>

namespace
{
constexpr int W = FieldSweep::width;
constexpr int H = FieldSweep::height;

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

// The rule for one cell; the vectorised interior and the wrapped border columns both
// use it, so every cell gets exactly the same arithmetic.
inline CellPair updateCell (const Neighbourhood& u, const Neighbourhood& v, float feed, float feedPlusKill) noexcept
{
    const float reaction = u.centre * v.centre * v.centre;
    return { clamp01 (u.centre + FieldSweep::diffU * laplacian (u) - reaction + feed * (1.0f - u.centre)),
             clamp01 (v.centre + FieldSweep::diffV * laplacian (v) + reaction - feedPlusKill * v.centre) };
}

// Updates one row from the rows above, at and below it (already wrapped by the caller).
// The interior columns need no wrap, so their loop vectorises; the two border columns
// take their neighbours from the other end of the row. Out of line, with a clone per
// instruction set, so the restrict promises hold and wider vectors are used where the
// CPU has them.
// (clang refuses the two attributes together; its clones are never inlined anyway.
// ThreadSanitizer cannot run the clones' start-up dispatch, so its builds go without.)
#if defined (__SANITIZE_THREAD__)
[[gnu::noinline]]
#elif defined (__clang__)
[[gnu::target_clones ("avx2", "default")]]
#else
[[gnu::noinline, gnu::target_clones ("avx2", "default")]]
#endif
void sweepRow (const float* __restrict uUp, const float* __restrict uMid, const float* __restrict uDown,
               const float* __restrict vUp, const float* __restrict vMid, const float* __restrict vDown,
               float* __restrict uOut, float* __restrict vOut, float feed, float feedPlusKill) noexcept
{
    const auto cell = [=] (int l, int c, int r) noexcept
    {
        return updateCell (gather (uUp, uMid, uDown, l, c, r), gather (vUp, vMid, vDown, l, c, r), feed, feedPlusKill);
    };

    for (int c = 1; c < W - 1; ++c)
    {
        const auto next = cell (c - 1, c, c + 1);
        uOut[c] = next.u;
        vOut[c] = next.v;
    }

    const auto first = cell (W - 1, 0, 1);
    const auto last = cell (W - 2, W - 1, 0);
    uOut[0] = first.u;
    vOut[0] = first.v;
    uOut[W - 1] = last.u;
    vOut[W - 1] = last.v;
}
}

namespace FieldSweep
{
void iterate (const float* u, const float* v, float* uNext, float* vNext, float feed, float kill) noexcept
{
    const float feedPlusKill = feed + kill;

    for (int r = 0; r < H; ++r)
    {
        const int up = (r == 0 ? H - 1 : r - 1) * W;
        const int mid = r * W;
        const int down = (r == H - 1 ? 0 : r + 1) * W;

        sweepRow (u + up, u + mid, u + down, v + up, v + mid, v + down,
                  uNext + mid, vNext + mid, feed, feedPlusKill);
    }
}
}
