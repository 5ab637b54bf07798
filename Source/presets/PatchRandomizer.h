#pragma once

#include <juce_core/juce_core.h>

#include <vector>

#include "modulation/ScanPoint.h"

/** The pieces of the patch randomizer that need no processor: the targets a roll may
    route to and the three families of scan path shapes. */
namespace PatchRandomizer
{
    /** Target indices a roll may pick from, given which effects it switched on:
        the filter's three, then grains, shifter, space and stereo targets when on,
        "Volume" last. */
    std::vector<int> candidateTargets (bool grains, bool shift, bool space, bool stereo);

    /** A new path of shape 0 (ellipse, 29 points, closed), 1 (Lissajous figure,
        45 points) or 2 (random walk, 26 points). Draws from the generator in a fixed
        order; every point is clamped to 0.08..0.92. */
    std::vector<ScanPoint> path (int shape, juce::Random& random);

    constexpr float pathMargin = 0.08f;
}
