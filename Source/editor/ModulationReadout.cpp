/*
 * Reads the processor's modulation state for the editor. The constructor looks up, once, pointers
 * to each source's target and depth, to each target's parameter and module switch, and to the
 * bypass. The queries then load those atomics with relaxed ordering. isMoving checks the target's
 * modulation sum. reached returns the value the stage applied, or, while bypassed, one rebuilt
 * from that sum. sharesOf and describe build the tooltip text from each source's contribution.
 */
#include "editor/ModulationReadout.h"

#include "editor/ValueText.h"
#include "modulation/ModulationSources.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

#include <cmath>
#include <limits>

using namespace TendraMod;

namespace
{
// The switch of the module whose stage each target moves.
const char* switchOfTarget (int target) noexcept
{
    // A target with no module switch gets nullptr here, and isHeard then reports false for it.
    switch (target)
    {
        case filterCutoff: case filterReso: case filterMorph: return ParamId::filterEnable;
        case grainSize: case grainMix:                        return ParamId::grainEnable;
        case reverbSize: case reverbMix: case delayFeedback:  return ParamId::spaceEnable;
        case pan: case width: case volume:                    return ParamId::stereoEnable;
        case freqShift:                                       return ParamId::shiftEnable;
        case morph:                                           return ParamId::morphEnable;
        default:                                              return nullptr;
    }
}

// The parameter each target moves; "Volume" has none (its value is the stereo stage's gain).
const char* parameterOfTarget (int target) noexcept
{
    switch (target)
    {
        // volume falls to the default and has no parameter. reached and valueText handle it as a
        // gain instead.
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
    const auto& all = processor.getParameters();

    for (int s = 0; s < numSources; ++s)
    {
        // A source's target is found by ID, but its depth is found by its index in the processor's
        // parameter list. If that parameter is not a RangedAudioParameter, the depth pointer is
        // left unset and sharesOf skips the source.
        sourceTargets[(size_t) s] = processor.apvts.getRawParameterValue (ModulationSources::targetId (s));
        if (auto* depth = dynamic_cast<juce::RangedAudioParameter*> (all[ModulationSources::depthIndex (s)]))
            sourceDepths[(size_t) s] = processor.apvts.getRawParameterValue (depth->paramID);
    }

    for (int t = 0; t < numTargets; ++t)
    {
        if (const auto* id = parameterOf (t))
            parameters[(size_t) t] = processor.apvts.getParameter (id);
        if (const auto* id = switchOfTarget (t))
            moduleSwitches[(size_t) t] = processor.apvts.getRawParameterValue (id);
    }

    bypass = processor.apvts.getRawParameterValue (ParamId::bypass);
}

const char* ModulationReadout::parameterOf (int target) noexcept
{
    return parameterOfTarget (target);
}

int ModulationReadout::targetOf (const juce::String& parameterId) noexcept
{
    // The search starts after none. An ID matching no target gives none.
    for (int t = none + 1; t < numTargets; ++t)
        if (const auto* id = parameterOf (t); id != nullptr && parameterId == id)
            return t;

    return none;
}

bool ModulationReadout::isMoving (int target) const noexcept
{
    // A sum within negligibleSum counts as still.
    return target > none && target < numTargets
        && std::abs (processor.modulation.modSum[(size_t) target].load (std::memory_order_relaxed)) > negligibleSum;
}

float ModulationReadout::applied (int target) const noexcept
{
    return processor.appliedModulation.read (target);
}

bool ModulationReadout::isHeard (int target) const noexcept
{
    if (target <= none || target >= numTargets || moduleSwitches[(size_t) target] == nullptr)
        return false;

    // Switches are stored as floats. Any value above 0.5 counts as on.
    const bool switchedOn = moduleSwitches[(size_t) target]->load (std::memory_order_relaxed) > 0.5f;
    // morph ignores the bypass: with the effects bypassed, morph is still heard while its own
    // switch is on.
    const bool bypassed = target != morph && bypass->load (std::memory_order_relaxed) > 0.5f;
    return switchedOn && ! bypassed;
}

float ModulationReadout::reached (int target) const noexcept
{
    // The applied value is used unless the effects are bypassed. morph always uses it.
    if (target == morph || bypass->load (std::memory_order_relaxed) <= 0.5f)
        return applied (target);

    // Bypassed: the stages publish nothing, so the last value would stand still.
    const float sum = target > none && target < numTargets ? processor.modulation.modSum[(size_t) target].load (std::memory_order_relaxed) : 0.0f;

    if (target == volume)
        return juce::jlimit (0.0f, 2.0f, 1.0f + sum);

    if (const auto* parameter = target > none && target < numTargets ? parameters[(size_t) target] : nullptr)
        return juce::jlimit (0.0f, 1.0f, parameter->getValue() + sum);

    // NaN means there is no value to show. update then hides the indicator.
    return std::numeric_limits<float>::quiet_NaN();
}

int ModulationReadout::targetOfSource (int source) const noexcept
{
    if (source < 0 || source >= numSources || sourceTargets[(size_t) source] == nullptr)
        return none;

    // The routing parameter holds the target as a float, which is truncated here. Out-of-range
    // values give none.
    const int target = (int) sourceTargets[(size_t) source]->load (std::memory_order_relaxed);
    return target > none && target < numTargets ? target : none;
}

int ModulationReadout::sharesOf (int target, std::array<Share, numSources>& shares) const noexcept
{
    const auto& modulation = processor.modulation;
    int count = 0;

    // A source routed here at depth 0 moves nothing: it is no share.
    for (int s = 0; s < numSources; ++s)
        if (target > none && modulation.contributionTarget[(size_t) s].load (std::memory_order_relaxed) == target
            && sourceDepths[(size_t) s] != nullptr && sourceDepths[(size_t) s]->load (std::memory_order_relaxed) != 0.0f)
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

    // The normalised value is clamped and converted into the parameter's real range before it is
    // formatted for that parameter's ID.
    return ValueText::value (parameterOf (target), parameter->getNormalisableRange().convertFrom0to1 (juce::jlimit (0.0f, 1.0f, value)));
}

juce::String ModulationReadout::describe (int target) const
{
    std::array<Share, numSources> shares {};
    const int count = sharesOf (target, shares);

    // An empty text makes the indicator fall back to the control's own tooltip.
    if (count == 0)
        return {};

    const juce::String separator (juce::CharPointer_UTF8 (" \xc2\xb7 "));
    auto text = targetNames()[target];
    // The text runs: the target's name, its applied value, the set value in parentheses, why it is
    // not heard, then each source's short name and contribution, signed, to two decimals.
    const float now = applied (target);

    if (std::isfinite (now))
        text << " " << valueText (target, now);

    // volume has no parameter, so its text has no "(set …)" part.
    if (const auto* parameter = parameters[(size_t) target])
        text << " (set " << valueText (target, parameter->getValue()) << ")";

    if (! isHeard (target))
        text << (target != morph && bypass->load (std::memory_order_relaxed) > 0.5f ? ", bypassed" : ", switched off");

    for (int i = 0; i < count; ++i)
        text << separator << ModulationSources::shortName (shares[(size_t) i].source) << " " << ValueText::signedNumber (shares[(size_t) i].amount, 2);

    return text;
}
