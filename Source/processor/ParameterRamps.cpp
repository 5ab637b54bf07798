/*
 * Keeps one linear ramp for each parameter in ramped, found through slotOf. advance retargets and
 * moves every ramp once per block, and normalised and plain read where it stands, falling back to
 * the parameter itself for an index with no slot. After prepare or jumpToTargets, the next advance
 * sets each ramp straight to its target.
 */
#include "processor/ParameterRamps.h"

ParameterRamps::ParameterRamps (const ParameterHandles& parameters) : params (parameters)
{
    slotOf.fill (-1);

    // Each ramped index gets its position in the list: with filtCutoff first, slotOf[filtCutoff]
    // is 0, while every other index keeps -1.
    for (size_t slot = 0; slot < ramped.size(); ++slot)
        slotOf[(size_t) ramped[slot]] = (int) slot;
}

void ParameterRamps::prepare (double sampleRate)
{
    for (auto& value : values)
        value.reset (sampleRate, rampSeconds);

    startAtTargets = true;
}

void ParameterRamps::advance (int numSamples) noexcept
{
    for (size_t slot = 0; slot < ramped.size(); ++slot)
    {
        auto& value = values[slot];
        const float target = params.normalised (ramped[slot]);

        if (startAtTargets)
            value.setCurrentAndTargetValue (target);
        else
            value.setTargetValue (target);

        value.skip (numSamples);
    }

    startAtTargets = false;
}

float ParameterRamps::normalised (int parameterIndex) const noexcept
{
    const int slot = slotOf[(size_t) parameterIndex];
    return slot < 0 ? params.normalised (parameterIndex) : values[(size_t) slot].getCurrentValue();
}

float ParameterRamps::plain (int parameterIndex) const noexcept
{
    const int slot = slotOf[(size_t) parameterIndex];

    if (slot < 0 || ! values[(size_t) slot].isSmoothing())
        return params.plain (parameterIndex);

    return params.fromNormalised (parameterIndex, values[(size_t) slot].getCurrentValue());
}
