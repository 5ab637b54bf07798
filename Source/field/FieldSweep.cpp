// The field's update rule, swept fast. This file is compiled with
// -fno-signed-zeros -ffinite-math-only so that the clamp to 0..1 becomes plain min/max
// instructions instead of compares and blends. The field never holds NaN or -0
// (it starts at +0..1 and the rule cannot make either from such values), so the results
// are exactly those of the rule; a test compares every variant bit for bit with a plain
// sweep.

#include "field/FieldSweep.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
constexpr int W = FieldSweep::width;
constexpr int H = FieldSweep::height;

// A row with its wrapped neighbours beside it: padded[pad - 1] is the row's last cell,
// padded[pad .. pad + W - 1] the row, padded[pad + W] its first cell. The row starts on
// a 64-byte boundary, so every column's vectors load the same way, border or not.
constexpr int pad = 16;
constexpr int paddedLength = W + 2 * pad;

struct alignas (64) PaddedRow
{
    float cells[paddedLength];
};

inline void loadRow (PaddedRow& padded, const float* row) noexcept
{
    std::memcpy (padded.cells + pad, row, sizeof (float) * W);
    padded.cells[pad - 1] = row[W - 1];
    padded.cells[pad + W] = row[0];
}

inline float clamp01 (float x) noexcept
{
    return std::min (std::max (x, 0.0f), 1.0f);
}

// The laplacians of one species at one column of two rows, from the four padded rows
// around them (each pointing at the column). The left and right neighbours' sum of a
// row is added once and used by both laplacians it belongs to; every sum keeps the
// plain rule's order.
struct LaplacianPair
{
    float first, second;
};

[[gnu::always_inline]] inline LaplacianPair laplacians (const float* above, const float* first,
                                                        const float* second, const float* below) noexcept
{
    const float sidesAbove = above[-1] + above[1];
    const float sidesFirst = first[-1] + first[1];
    const float sidesSecond = second[-1] + second[1];

    return { 0.2f * (sidesFirst + above[0] + second[0]) + 0.05f * (sidesAbove + second[-1] + second[1]) - first[0],
             0.2f * (sidesSecond + first[0] + below[0]) + 0.05f * (sidesFirst + below[-1] + below[1]) - second[0] };
}

[[gnu::always_inline]] inline void updateCell (float u, float v, float lapU, float lapV, float feed,
                                               float feedPlusKill, float& uOut, float& vOut) noexcept
{
    const float reaction = u * v * v;
    uOut = clamp01 (u + FieldSweep::diffU * lapU - reaction + feed * (1.0f - u));
    vOut = clamp01 (v + FieldSweep::diffV * lapV + reaction - feedPlusKill * v);
}

// Two rows of both species from the padded rows above, at, at and below them. With the
// wrap taken care of by the padded rows, all 128 columns are the same loop, which
// vectorises without a scalar border or remainder; two rows at a time share their loads.
[[gnu::always_inline]] inline void sweepTwoRows (const float* __restrict uAbove, const float* __restrict uFirst,
                                                 const float* __restrict uSecond, const float* __restrict uBelow,
                                                 const float* __restrict vAbove, const float* __restrict vFirst,
                                                 const float* __restrict vSecond, const float* __restrict vBelow,
                                                 float* __restrict uOut, float* __restrict vOut,
                                                 float feed, float feedPlusKill) noexcept
{
    for (int c = 0; c < W; ++c)
    {
        const auto lapU = laplacians (uAbove + c, uFirst + c, uSecond + c, uBelow + c);
        const auto lapV = laplacians (vAbove + c, vFirst + c, vSecond + c, vBelow + c);
        updateCell (uFirst[c], vFirst[c], lapU.first, lapV.first, feed, feedPlusKill, uOut[c], vOut[c]);
        updateCell (uSecond[c], vSecond[c], lapU.second, lapV.second, feed, feedPlusKill, uOut[W + c], vOut[W + c]);
    }
}

// Four padded rows of each species in rotating slots.
struct RowRing
{
    PaddedRow u[4], v[4];
};

// Rows r and r + 1, whose rows r - 1 .. r + 2 sit in slots Above, First, Second and Below
// (fixed at compile time, so every load is one constant offset from the ring), after
// loading row r + 2 into slot Below.
template <int Above, int First, int Second, int Below>
[[gnu::always_inline]] inline void stepTwoRows (RowRing& ring, int r, const float* u, const float* v,
                                                float* uNext, float* vNext, float feed, float feedPlusKill) noexcept
{
    const int below = (r + 2) % H * W;
    loadRow (ring.u[Below], u + below);
    loadRow (ring.v[Below], v + below);

    sweepTwoRows (ring.u[Above].cells + pad, ring.u[First].cells + pad, ring.u[Second].cells + pad, ring.u[Below].cells + pad,
                  ring.v[Above].cells + pad, ring.v[First].cells + pad, ring.v[Second].cells + pad, ring.v[Below].cells + pad,
                  uNext + r * W, vNext + r * W, feed, feedPlusKill);
}

// The whole sweep, inlined into one function per instruction set below so that each
// compiles it with that set's vectors.
[[gnu::always_inline]] inline void sweep (const float* u, const float* v, float* uNext, float* vNext,
                                          float feed, float kill) noexcept
{
    static_assert (H % 4 == 0, "the rows go in fours, one turn of the ring");
    const float feedPlusKill = feed + kill;

    RowRing ring;
    loadRow (ring.u[0], u + (H - 1) * W);
    loadRow (ring.v[0], v + (H - 1) * W);
    loadRow (ring.u[1], u);
    loadRow (ring.v[1], v);
    loadRow (ring.u[2], u + W);
    loadRow (ring.v[2], v + W);

    for (int r = 0; r < H; r += 4)
    {
        // Slots 0..3 hold rows r - 1 .. r + 2.
        stepTwoRows<0, 1, 2, 3> (ring, r, u, v, uNext, vNext, feed, feedPlusKill);

        const int rowAfter = (r + 3) % H * W;
        loadRow (ring.u[0], u + rowAfter);
        loadRow (ring.v[0], v + rowAfter);

        // Slots 2, 3, 0, 1 hold rows r + 1 .. r + 4.
        stepTwoRows<2, 3, 0, 1> (ring, r + 2, u, v, uNext, vNext, feed, feedPlusKill);

        const int nextRow = (r + 5) % H * W;
        loadRow (ring.u[2], u + nextRow);
        loadRow (ring.v[2], v + nextRow);
    }
}

void iterateBaseline (const float* u, const float* v, float* uNext, float* vNext, float feed, float kill) noexcept
{
    sweep (u, v, uNext, vNext, feed, kill);
}

#if defined (__x86_64__) || defined (__i386__)
[[gnu::target ("avx2")]]
void iterateAvx2 (const float* u, const float* v, float* uNext, float* vNext, float feed, float kill) noexcept
{
    sweep (u, v, uNext, vNext, feed, kill);
}

[[gnu::target ("avx512f")]]
void iterateAvx512 (const float* u, const float* v, float* uNext, float* vNext, float feed, float kill) noexcept
{
    sweep (u, v, uNext, vNext, feed, kill);
}

bool cpuHasAvx512() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx512f");
}

bool cpuHasAvx2() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}

const FieldSweep::Variant allVariants[] { { "avx512f", cpuHasAvx512(), iterateAvx512 },
                                          { "avx2", cpuHasAvx2(), iterateAvx2 },
                                          { "baseline", true, iterateBaseline } };
#else
const FieldSweep::Variant allVariants[] { { "baseline", true, iterateBaseline } };
#endif

FieldSweep::IterateFunction widestSupported() noexcept
{
    for (const auto& variant : allVariants)
        if (variant.supported)
            return variant.iterate;

    return iterateBaseline;
}

// Chosen once at load, before any audio thread runs.
const FieldSweep::IterateFunction chosen = widestSupported();
}

namespace FieldSweep
{
void iterate (const float* u, const float* v, float* uNext, float* vNext, float feed, float kill) noexcept
{
    chosen (u, v, uNext, vNext, feed, kill);
}

VariantList variants() noexcept
{
    return { std::begin (allVariants), std::end (allVariants) };
}
}
