#include "editor/ModulationReadout.h"

#include "editor/ValueText.h"
#include "modulation/ModulationSources.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

#include <cmath>

using namespace TendraMod;

namespace
{
// The parameter each target moves; "Volume" has none (its value is the stereo stage's gain).
const char* parameterOfTarget (int target) noexcept
{
    switch (target)
    {
        case filterCutoff:  return ParamId::filtCutoff;
        case filterReso:    return ParamId::filtReso;
        case filterMorph:   return ParamId::filtMorph;
        case grainSize:     return ParamId::grainSize;
        case grainMix:      return ParamId::grainMix;
        case reverbSize:    return ParamId::reverbSize;
        case reverbMix:     return ParamId::reverbMix;
        case delayFeedback: return ParamId::delayFeedback;
        case pan:           return ParamId::stereoPan;
        case width:         return ParamId::stereoWidth;
        case freqShift:     return ParamId::shiftHz;
        case morph:         return ParamId::morph;
        default:            return nullptr;
    }
}
}

ModulationReadout::ModulationReadout (TendraAudioProcessor& p) : processor (p)
{
    for (int s = 0; s < numSources; ++s)
        sourceTargets[(size_t) s] = processor.apvts.getRawParameterValue (ModulationSources::targetId (s));

    for (int t = 0; t < numTargets; ++t)
        if (const auto* id = parameterOf (t))
            parameters[(size_t) t] = processor.apvts.getParameter (id);
}

const char* ModulationReadout::parameterOf (int target) noexcept
{
    return parameterOfTarget (target);
}

int ModulationReadout::targetOf (const juce::String& parameterId) noexcept
{
    for (int t = none + 1; t < numTargets; ++t)
        if (const auto* id = parameterOf (t); id != nullptr && parameterId == id)
            return t;

    return none;
}

bool ModulationReadout::isMoving (int target) const noexcept
{
    return target > none && target < numTargets
        && std::abs (processor.modulation.modSum[(size_t) target].load (std::memory_order_relaxed)) > negligibleSum;
}

float ModulationReadout::applied (int target) const noexcept
{
    return processor.appliedModulation.read (target);
}

int ModulationReadout::targetOfSource (int source) const noexcept
{
    if (source < 0 || source >= numSources || sourceTargets[(size_t) source] == nullptr)
        return none;

    const int target = (int) sourceTargets[(size_t) source]->load (std::memory_order_relaxed);
    return target > none && target < numTargets ? target : none;
}

int ModulationReadout::sharesOf (int target, std::array<Share, numSources>& shares) const noexcept
{
    const auto& modulation = processor.modulation;
    int count = 0;

    for (int s = 0; s < numSources; ++s)
        if (target > none && modulation.contributionTarget[(size_t) s].load (std::memory_order_relaxed) == target)
            shares[(size_t) count++] = { s, modulation.contribution[(size_t) s].load (std::memory_order_relaxed) };

    return count;
}

juce::String ModulationReadout::valueText (int target, float value) const
{
    if (target == volume)
        return ValueText::value (ValueText::Unit::gain, value);

    const auto* parameter = target > none && target < numTargets ? parameters[(size_t) target] : nullptr;

    if (parameter == nullptr || ! std::isfinite (value))
        return {};

    return ValueText::value (parameterOf (target), parameter->getNormalisableRange().convertFrom0to1 (juce::jlimit (0.0f, 1.0f, value)));
}

juce::String ModulationReadout::describe (int target) const
{
    std::array<Share, numSources> shares {};
    const int count = sharesOf (target, shares);

    if (count == 0)
        return {};

    const juce::String separator (juce::CharPointer_UTF8 (" \xc2\xb7 "));
    auto text = targetNames()[target];
    const float now = applied (target);

    if (std::isfinite (now))
        text << " " << valueText (target, now);

    if (const auto* parameter = parameters[(size_t) target])
        text << " (set " << valueText (target, parameter->getValue()) << ")";

    for (int i = 0; i < count; ++i)
        text << separator << ModulationSources::shortName (shares[(size_t) i].source) << " " << ValueText::signedNumber (shares[(size_t) i].amount, 2);

    return text;
}
