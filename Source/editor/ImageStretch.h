#pragma once

#include <juce_graphics/juce_graphics.h>

/** Resampling of small pictures to the pixels they are shown at, once per new picture,
    so that painting is a plain copy instead of a filtered transform. */
namespace ImageStretch
{
    /** Fills destination (ARGB, or RGB for an opaque source) with source (ARGB)
        stretched to destination's size, bilinear between pixel centres, edges held.
        Uniform areas keep their exact colour. Does nothing unless source is a valid ARGB
        image and destination a valid ARGB or RGB one. */
    void bilinear (const juce::Image& source, juce::Image& destination);
}
