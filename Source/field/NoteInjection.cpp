/*
 * Turns MIDI notes and field-normalised points into grid cells and paints a cone-shaped
 * disturbance there. locate scales pitch and velocity to 0..1 and passes them to at, which clamps
 * them and rounds them to a cell. stamp sizes the cone with radius and strength, bumps the field's
 * change count, then adds V and removes half as much U in every cell of the disc.
 */
#include "field/NoteInjection.h"

#include <algorithm>
#include <cmath>

namespace NoteInjection
{
Spot locate (int note, int velocity) noexcept
{
    // Note 66 with velocity 127 gives (66 - 36) / 60 = 0.5 and 1.0. A negative velocity is left
    // for at to clamp to 0.
    return at (std::clamp ((float) (note - 36) / 60.0f, 0.0f, 1.0f), std::min ((float) velocity / 127.0f, 1.0f));
}

Spot at (float x, float y) noexcept
{
    Spot spot;
    spot.x = x > 0.0f ? std::min (x, 1.0f) : 0.0f; // NaN counts as 0
    spot.y = y > 0.0f ? std::min (y, 1.0f) : 0.0f;
    // Rounding, not truncation: x = 0.5 gives 127 * 0.5 = 63.5, which becomes column 64.
    spot.column = (int) std::lround ((float) (ReactionDiffusion::width - 1) * spot.x);
    spot.row = (int) std::lround ((float) (ReactionDiffusion::height - 1) * spot.y);
    return spot;
}

int radius (float amount) noexcept
{
    // Amount 0.5 gives 0.5 * 6 + 2 = 5 cells.
    return std::max (1, (int) std::lround (std::clamp (amount, 0.0f, 1.0f) * 6.0f + 2.0f));
}

float strength (float amount) noexcept
{
    return std::clamp (amount, 0.0f, 1.0f) * 0.5f + 0.35f;
}

void stamp (ReactionDiffusion& field, int column, int row, float amount) noexcept
{
    constexpr int W = ReactionDiffusion::width;
    constexpr int H = ReactionDiffusion::height;
    const int r = radius (amount);
    const float peak = strength (amount);
    field.markChanged();

    for (int dy = -r; dy <= r; ++dy)
    {
        for (int dx = -r; dx <= r; ++dx)
        {
            const float d = std::sqrt ((float) (dx * dx + dy * dy));

            // Keeps the stamp round by skipping the corners of the square that lie outside the
            // disc.
            if (d > (float) r)
                continue;

            // C++ % can be negative, so W is added before a second %. Column 2 with dx = -5 gives
            // -3 % 128 = -3, then 125.
            const int col = ((column + dx) % W + W) % W;
            const int line = ((row + dy) % H + H) % H;
            const size_t cell = (size_t) (line * W + col);
            // Falls linearly from peak at the centre to 0 at distance r.
            const float s = (1.0f - d / (float) r) * peak;

            field.v[cell] = std::clamp (field.v[cell] + s, 0.0f, 1.0f);
            field.u[cell] = std::clamp (field.u[cell] - 0.5f * s, 0.0f, 1.0f);
        }
    }
}
}
