#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <utility>
#include <vector>

#include "modulation/ScanPoint.h"

/** The factory presets: small patches of a few parameter values (everything else at
    its default) and up to three scan paths. They are applied from the editor; hosts see
    a single program. */
namespace TendraPresets
{
    struct Preset
    {
        juce::String name;
        std::vector<std::pair<juce::String, float>> params; // plain values, applied in order
        std::array<std::vector<ScanPoint>, 3> scans;        // empty: no path for that scan
    };

    /** The bank, built once on first use (thread-safe) and never changed. */
    const std::vector<Preset>& all();

    /** 48 points around a circle, starting at angle 0, not repeating the first point. */
    std::vector<ScanPoint> circle (float centreX, float centreY, float radius);

    /** Seven points zigzagging from (0.15, 0.35) to (0.85, 0.35). */
    std::vector<ScanPoint> zigzag();
}
