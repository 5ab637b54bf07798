#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

#include "state/ParameterHandles.h"

/** The continuous parameters of the effect chain, moving to a new value through a
    linear ramp instead of a step: a preset, RANDOM, a state load or a jump of host
    automation must not click. Each ramp runs on the parameter's normalised value, lasts
    20 ms at the current rate, and restarts from where it is when a new value arrives
    mid-ramp (juce::LinearSmoothedValue). The chain reads each ramp once per block, at the
    block's end; the stages glide to that value across the block.
    Audio thread only, except prepare. */
class ParameterRamps
{
public:
    static constexpr double rampSeconds = 0.02;

    /** The parameters that ramp; switches, choices and the field's settings step. */
    static constexpr std::array<int, 16> ramped {
        ParamIndex::filtCutoff, ParamIndex::filtReso, ParamIndex::filtMorph,
        ParamIndex::grainSize, ParamIndex::grainDensity, ParamIndex::grainMix,
        ParamIndex::shiftHz, ParamIndex::shiftMix,
        ParamIndex::delayFeedback, ParamIndex::delayMix, ParamIndex::reverbSize, ParamIndex::reverbMix,
        ParamIndex::stereoWidth, ParamIndex::stereoPan, ParamIndex::mix, ParamIndex::outputGain
    };

    explicit ParameterRamps (const ParameterHandles& parameters);

    /** The ramp length for the rate; the next block starts every ramp at its parameter's value. */
    void prepare (double sampleRate);

    /** The next block starts every ramp at its parameter's value, as after prepare. */
    void jumpToTargets() noexcept { startAtTargets = true; }

    /** One block of numSamples: every ramp takes its parameter's current value as its
        target and moves on by numSamples. */
    void advance (int numSamples) noexcept;

    /** A parameter's normalised value at the end of the block (ramped, or as it stands
        for a parameter that does not ramp). */
    float normalised (int parameterIndex) const noexcept;

    /** The same as a plain value: exactly the parameter's own while its ramp rests. */
    float plain (int parameterIndex) const noexcept;

private:
    const ParameterHandles& params;
    std::array<juce::LinearSmoothedValue<float>, ramped.size()> values;
    std::array<int, ParamIndex::count> slotOf {}; // -1 for a parameter that does not ramp
    bool startAtTargets = true;
};
