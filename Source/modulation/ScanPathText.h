#pragma once

#include <juce_core/juce_core.h>
#include <vector>

#include "modulation/ScanPoint.h"

/** The text form of a scan path, used by saved states and presets:
    "x,y;x,y;..." with four decimals, a leading minus when negative, no spaces. */
namespace ScanPathText
{
    juce::String toString (const std::vector<ScanPoint>& path);

    /** Reads the points of a text. Pieces that are not exactly "x,y" are skipped;
        numbers read by NumberText::read (text that is no number reads as 0).
        Points with a coordinate that is not a finite float are skipped too. */
    std::vector<ScanPoint> fromString (const juce::String& text);
}
