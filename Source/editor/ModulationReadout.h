#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

#include "modulation/TendraMod.h"

class TendraAudioProcessor;

/** The editor's reading of the modulation the audio thread publishes: whether a target
    moves, the value its stage took in the last block, and which sources move it by how
    much. Message thread; it reads only the processor's published atomics and the
    parameter tree, so a reader may mix values of two ticks. */
class ModulationReadout
{
public:
    explicit ModulationReadout (TendraAudioProcessor&);

    /** The parameter a target moves (nullptr for "None" and "Volume", which has none). */
    static const char* parameterOf (int target) noexcept;

    /** The target whose parameter is parameterId; TendraMod::none for any other. */
    static int targetOf (const juce::String& parameterId) noexcept;

    /** True while the target's published sum is not zero. Sources that cancel leave
        float dust (a few 1e-8) in the sum: a sum this small moves nothing and counts as 0. */
    bool isMoving (int target) const noexcept;
    static constexpr float negligibleSum = 1e-6f;

    /** What the target's stage took in the last block: the normalised 0..1 position of
        its parameter, for "Volume" the gain factor 0..2. NaN before the first block. */
    float applied (int target) const noexcept;

    /** Whether anyone hears the target move now: the effects are not bypassed and its
        module is switched on ("Morph" moves the field, so only the morph switch counts). */
    bool isHeard (int target) const noexcept;

    /** Where the target is taken: what its stage took in the last block; while the
        effects are bypassed no stage runs, so where the published sum would take it. */
    float reached (int target) const noexcept;

    /** The target a source is routed to now (its target parameter); none for -1. */
    int targetOfSource (int source) const noexcept;

    struct Share
    {
        int source;
        float amount; // depth x value, the source's part of the sum
    };

    /** The sources whose last tick went to target with a depth other than 0, in source
        order; returns how many. */
    int sharesOf (int target, std::array<Share, TendraMod::numSources>& shares) const noexcept;

    /** "Filter Cutoff 1.24 kHz (set 800 Hz) · P1 +0.21 · Scan 2 -0.05": the value the stage
        takes, the control's own, then each source moving it with its signed share.
        Empty when no source is routed there. */
    juce::String describe (int target) const;

    /** A target's value as text: a normalised position through its parameter's range,
        or the gain factor for "Volume". */
    juce::String valueText (int target, float value) const;

private:
    TendraAudioProcessor& processor;
    std::array<std::atomic<float>*, TendraMod::numSources> sourceTargets {}, sourceDepths {};
    std::array<juce::RangedAudioParameter*, TendraMod::numTargets> parameters {};
    std::array<std::atomic<float>*, TendraMod::numTargets> moduleSwitches {};
    std::atomic<float>* bypass = nullptr;
};
