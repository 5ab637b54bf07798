#pragma once

#include "processor/PluginProcessor.h"

#include <map>

/** A parameter's plain value as the tree holds it. */
inline float plainValue (TendraAudioProcessor& p, const juce::String& id)
{
    return p.apvts.getRawParameterValue (id)->load();
}

/** Every parameter's plain value, by identifier. */
inline std::map<juce::String, float> allParameterValues (TendraAudioProcessor& p)
{
    std::map<juce::String, float> values;
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->getParameterID()] = plainValue (p, ranged->getParameterID());
    return values;
}
