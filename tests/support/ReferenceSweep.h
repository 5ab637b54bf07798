#pragma once

#include "field/ReactionDiffusion.h"

#include <algorithm>

/** The update rule written as plainly as possible: one cell at a time, neighbours
    found with modulo arithmetic. The fast sweep must match it bit for bit. */
inline void referenceStep (ReactionDiffusion& f)
{
    constexpr int W = ReactionDiffusion::width;
    constexpr int H = ReactionDiffusion::height;

    auto at = [] (const std::vector<float>& x, int col, int row)
    {
        return x[(size_t) (((row + H) % H) * W + (col + W) % W)];
    };

    auto lap = [&] (const std::vector<float>& x, int c, int r)
    {
        return 0.2f * (at (x, c - 1, r) + at (x, c + 1, r) + at (x, c, r - 1) + at (x, c, r + 1))
             + 0.05f * (at (x, c - 1, r - 1) + at (x, c + 1, r - 1) + at (x, c - 1, r + 1) + at (x, c + 1, r + 1))
             - at (x, c, r);
    };

    for (int r = 0; r < H; ++r)
    {
        for (int c = 0; c < W; ++c)
        {
            const size_t i = (size_t) (r * W + c);
            const float u = f.u[i];
            const float v = f.v[i];
            const float reaction = u * v * v;
            const float un = u + ReactionDiffusion::diffU * lap (f.u, c, r) - reaction + f.feed * (1.0f - u);
            const float vn = v + ReactionDiffusion::diffV * lap (f.v, c, r) + reaction - (f.feed + f.kill) * v;
            f.uNext[i] = std::clamp (un, 0.0f, 1.0f);
            f.vNext[i] = std::clamp (vn, 0.0f, 1.0f);
        }
    }

    f.u.swap (f.uNext);
    f.v.swap (f.vNext);
}
