#pragma once

#include <juce_graphics/juce_graphics.h>

/** Resampling of small pictures to the pixels they are shown at, once per new picture,
    so that painting is a plain copy instead of a filtered transform. */
namespace ImageStretch
{
    /** Fills destination (ARGB) with source (ARGB) stretched to destination's size,
        bilinear between pixel centres, edges held. Uniform areas keep their exact
        colour. Does nothing unless both are valid ARGB images. */
    void bilinear (const juce::Image& source, juce::Image& destination);
}
