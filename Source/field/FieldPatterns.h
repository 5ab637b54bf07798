#pragma once

#include <array>

/** The six named regions of feed and kill rates: the editor's pattern choices and the
    randomizer's starting points. */
namespace FieldPatterns
{
    struct Pattern
    {
        const char* name;
        float feed;
        float kill;
    };

    inline constexpr std::array<Pattern, 6> all { {
        { "Spots", 0.0367f, 0.0649f },
        { "Coral", 0.0545f, 0.062f },
        { "Stripes", 0.058f, 0.065f },
        { "Cells", 0.039f, 0.058f },
        { "Pulse", 0.025f, 0.06f },
        { "Drift", 0.014f, 0.045f },
    } };
}
