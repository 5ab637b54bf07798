#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

class TendraAudioProcessor;

/** The processor's field as a picture, one pixel per cell, in the editor's colours. */
namespace FieldPicture
{
    /** The display copy of the field (V) as it stands now. */
    juce::Image capture (TendraAudioProcessor& processor);

    /** Writes image as PNG; false if the file cannot be written. */
    bool writePng (const juce::Image& image, const juce::File& file);
}
