#include "editor/ModulationReadout.h"

#include "modulation/ModulationSources.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

#include <cmath>

using namespace TendraMod;

namespace
{
// How each target's value reads; the parameters carry no units of their own.
enum class Unit { number, hertz, signedHertz, milliseconds, percent, gain };

struct TargetInfo
{
    const char* parameter;
    Unit unit;
};

TargetInfo infoOf (int target) noexcept
{
    switch (target)
    {
        case filterCutoff:  return { ParamId::filtCutoff, Unit::hertz };
        case filterReso:    return { ParamId::filtReso, Unit::number };
        case filterMorph:   return { ParamId::filtMorph, Unit::number };
        case grainSize:     return { ParamId::grainSize, Unit::milliseconds };
        case grainMix:      return { ParamId::grainMix, Unit::percent };
        case reverbSize:    return { ParamId::reverbSize, Unit::number };
        case reverbMix:     return { ParamId::reverbMix, Unit::percent };
        case delayFeedback: return { ParamId::delayFeedback, Unit::percent };
        case pan:           return { ParamId::stereoPan, Unit::number };
        case width:         return { ParamId::stereoWidth, Unit::number };
        case volume:        return { nullptr, Unit::gain };
        case freqShift:     return { ParamId::shiftHz, Unit::signedHertz };
        case morph:         return { ParamId::morph, Unit::number };
        default:            return { nullptr, Unit::number };
    }
}

juce::String signedNumber (float value, int decimals)
{
    return (value < 0.0f || std::signbit (value) ? "-" : "+") + juce::String (std::abs (value), decimals);
}

juce::String withUnit (Unit unit, float plain)
{
    switch (unit)
    {
        case Unit::hertz:
            return plain >= 1000.0f ? juce::String (plain / 1000.0f, 2) + " kHz" : juce::String (juce::roundToInt (plain)) + " Hz";
        case Unit::signedHertz:  return signedNumber (plain, 1) + " Hz";
        case Unit::milliseconds: return juce::String (juce::roundToInt (plain)) + " ms";
        case Unit::percent:      return juce::String (juce::roundToInt (plain * 100.0f)) + " %";
        case Unit::gain:         return juce::String (juce::CharPointer_UTF8 ("\xc3\x97")) + juce::String (plain, 2);
        case Unit::number:       break;
    }

    return juce::String (plain, 2);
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
    return infoOf (target).parameter;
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
    const auto info = infoOf (target);

    if (info.unit == Unit::gain)
        return withUnit (info.unit, value);

    const auto* parameter = target > none && target < numTargets ? parameters[(size_t) target] : nullptr;

    if (parameter == nullptr || ! std::isfinite (value))
        return {};

    return withUnit (info.unit, parameter->getNormalisableRange().convertFrom0to1 (juce::jlimit (0.0f, 1.0f, value)));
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
        text << separator << ModulationSources::shortName (shares[(size_t) i].source) << " " << signedNumber (shares[(size_t) i].amount, 2);

    return text;
}
