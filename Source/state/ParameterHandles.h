#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>

#include "state/ParameterIndex.h"

/** Direct pointers to every parameter of the tree, looked up once at construction, so
    the audio thread reads values by position without touching a string. */
class ParameterHandles
{
public:
    explicit ParameterHandles (juce::AudioProcessorValueTreeState& tree);

    /** Plain value (the tree's atomic raw value). */
    float plain (int index) const noexcept { return raw[(size_t) index]->load (std::memory_order_relaxed); }

    /** A switch is on above 0.5. */
    bool isOn (int index) const noexcept { return plain (index) > 0.5f; }

    /** A choice's item index or an integer's value, by truncation. */
    int whole (int index) const noexcept { return (int) plain (index); }

    /** Normalised value 0..1. */
    float normalised (int index) const noexcept { return objects[(size_t) index]->getValue(); }

    /** Plain value of a modulated normalised position: clamped to 0..1, then converted by
        the parameter's range without snapping to its interval, so slow modulation moves
        smoothly between the steps a host sees. */
    float fromNormalised (int index, float normalisedValue) const noexcept
    {
        return objects[(size_t) index]->getNormalisableRange().convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedValue));
    }

    juce::RangedAudioParameter& parameter (int index) const noexcept { return *objects[(size_t) index]; }

private:
    std::array<std::atomic<float>*, ParamIndex::count> raw {};
    std::array<juce::RangedAudioParameter*, ParamIndex::count> objects {};
};
