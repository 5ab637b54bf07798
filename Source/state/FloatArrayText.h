#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Float arrays as text in saved states: the raw bytes of the array (IEEE-754
    single precision, little-endian, in array order) in standard Base64 with "="
    padding. */
namespace FloatArrayText
{
    juce::String encode (const std::vector<float>& values);

    /** The floats of a text, bit for bit. Empty text, text that is not Base64 and
        fewer than 4 decoded bytes give an empty array; bytes beyond a multiple of 4
        are dropped. */
    std::vector<float> decode (const juce::String& text);
}
