#pragma once

#include <array>

/** The six named regions of feed and kill rates: the editor's pattern choices and the
    randomizer's starting points. */
namespace FieldPatterns
{
    /** Whether a pattern started fresh keeps moving on its own (measured over three
        minutes, at flow settings from slow to fast). */
    enum class Movement
    {
        settles,        // stands still within seconds
        firstMinute,    // moves for about the first minute, then stands still
        keepsMoving     // never settles
    };

    struct Pattern
    {
        const char* name;
        float feed;
        float kill;
        Movement movement;
    };

    inline constexpr std::array<Pattern, 6> all { {
        { "Spots", 0.0367f, 0.0649f, Movement::settles },
        { "Coral", 0.0545f, 0.062f, Movement::settles },
        { "Stripes", 0.058f, 0.065f, Movement::settles },
        { "Cells", 0.039f, 0.058f, Movement::firstMinute },
        { "Pulse", 0.025f, 0.06f, Movement::firstMinute },
        { "Drift", 0.014f, 0.045f, Movement::keepsMoving },
    } };

    /** How the manual says it: "keeps moving", "moves for a minute", or nothing. */
    inline const char* movement (const Pattern& pattern)
    {
        switch (pattern.movement)
        {
            case Movement::keepsMoving: return "keeps moving";
            case Movement::firstMinute: return "moves for a minute";
            case Movement::settles:     break;
        }

        return "";
    }
}
