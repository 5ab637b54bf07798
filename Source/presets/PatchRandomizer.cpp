/*
 * Builds the raw material of a random patch. candidateTargets lists the modulation targets allowed
 * by the effects a roll switched on, and path draws a scan path from a shared juce::Random.
 * Neither keeps state of its own, and path's result depends only on the shape and the generator's
 * state, since its draws come in a fixed order.
 */
#include "presets/PatchRandomizer.h"

#include <algorithm>
#include <cmath>

#include "modulation/TendraMod.h"

namespace PatchRandomizer
{
namespace
{
constexpr float twoPi = 6.2831855f;

ScanPoint clamped (float x, float y)
{
    return { std::clamp (x, pathMargin, 1.0f - pathMargin), std::clamp (y, pathMargin, 1.0f - pathMargin) };
}
}

std::vector<int> candidateTargets (bool grains, bool shift, bool space, bool stereo)
{
    using namespace TendraMod;
    // The filter's targets are always offered, in cutoff, morph, reso order. With every flag off
    // the list is these three and volume; with every flag on it has twelve entries, none repeated.
    std::vector<int> targets { filterCutoff, filterMorph, filterReso };

    if (grains)
        targets.insert (targets.end(), { grainSize, grainMix });
    if (shift)
        targets.push_back (freqShift);
    if (space)
        targets.insert (targets.end(), { reverbSize, reverbMix, delayFeedback });
    if (stereo)
        targets.insert (targets.end(), { pan, width });

    targets.push_back (volume);
    return targets;
}

std::vector<ScanPoint> path (int shape, juce::Random& random)
{
    auto r = [&] { return random.nextFloat(); };
    const float c1 = r();
    const float c2 = r();
    const float q = r();
    std::vector<ScanPoint> points;

    if (shape == 0) // ellipse, its last point repeating the first
    {
        const float q2 = r();
        // Radii span 0.12..0.32 and centres 0.3..0.7, so a wide ellipse can overshoot: centre 0.69
        // plus radius 0.3 gives 0.99, which clamped flattens to 0.92.
        const float rx = 0.12f + q * 0.2f, ry = 0.12f + q2 * 0.2f;
        const float start = r() * twoPi;
        const float cx = 0.3f + c1 * 0.4f, cy = 0.3f + c2 * 0.4f;

        for (int j = 0; j <= 28; ++j)
        {
            const float a = (float) j * twoPi / 28.0f + start;
            points.push_back (clamped (cx + std::cos (a) * rx, cy + std::sin (a) * ry));
        }
    }
    else if (shape == 1) // Lissajous figure
    {
        const float q2 = r();
        const float ax = 0.2f + q * 0.18f, ay = 0.2f + q2 * 0.18f;
        const int fx = random.nextInt (3) + 1;
        const int fy = random.nextInt (3) + 1;
        const float phase = r() * 3.14f;
        const float cx = 0.35f + c1 * 0.3f, cy = 0.35f + c2 * 0.3f;

        // With whole frequencies 1..3, the point at j = 44 (t = 2π) equals the first, so the
        // figure closes on itself.
        for (int j = 0; j <= 44; ++j)
        {
            const float t = (float) j * twoPi / 44.0f;
            points.push_back (clamped (cx + std::sin ((float) fx * t + phase) * ax, cy + std::sin ((float) fy * t) * ay));
        }
    }
    else // random walk; only the stored points are clamped, so it piles up at the margins
    {
        float x = 0.25f + c1 * 0.5f, y = 0.25f + c2 * 0.5f;
        float heading = q * twoPi;

        for (int j = 0; j < 26; ++j)
        {
            points.push_back (clamped (x, y));
            heading += r() * 1.1f - 0.55f;
            x += 0.05f * std::cos (heading);
            y += 0.05f * std::sin (heading);
        }
    }

    return points;
}
}
