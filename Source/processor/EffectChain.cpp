// The effect chain: each stage reads its parameters once per block, the continuous ones
// through their ramps, plus the smoothed modulation of its target slots; a stage runs
// while its switch is on or its switch's fade is still sounding.

#include "processor/PluginProcessor.h"

#include "dsp/OutputStage.h"

using namespace TendraMod;

namespace
{
// A module whose switch is between positions runs on a copy of its input, and the two
// are crossfaded sample by sample; a module fully on runs as it is, one fully off not
// at all (its state stands still until it comes back).
template <typename Run>
void runSwitched (SwitchFade& fade, bool on, juce::AudioBuffer<float>& buffer, juce::AudioBuffer<float>& inputCopy,
                  int numChannels, Run&& run) noexcept
{
    fade.set (on);

    if (fade.isOff())
        return;

    if (fade.isOn())
    {
        run();
        return;
    }

    const int channels = juce::jmin (numChannels, buffer.getNumChannels(), inputCopy.getNumChannels());
    const int samples = juce::jmin (buffer.getNumSamples(), inputCopy.getNumSamples());
    juce::AudioBuffer<float> input (inputCopy.getArrayOfWritePointers(), channels, samples);

    for (int ch = 0; ch < channels; ++ch)
        input.copyFrom (ch, 0, buffer, ch, 0, samples);

    run();
    fade.crossfade (input, buffer, channels);
}
}

void TendraAudioProcessor::smoothModulation() noexcept
{
    // Once per block, so the glide time depends on the block size.
    for (size_t i = 0; i < modSmoothed.size(); ++i)
        modSmoothed[i] += (modulation.modSum[i].load (std::memory_order_relaxed) - modSmoothed[i]) * 0.25f;

    publishAppliedModulation();
}

// The editor draws what the stages take; every stage clamps its normalised position to
// 0..1 (resonance through resonanceToQ, which does the same), "Volume" to a gain of 0..2.
// Published whether or not a module is on, so the arcs show where it would stand.
void TendraAudioProcessor::publishAppliedModulation() noexcept
{
    static constexpr std::pair<int, int> parameterTargets[] {
        { filterCutoff, ParamIndex::filtCutoff }, { filterReso, ParamIndex::filtReso },
        { filterMorph, ParamIndex::filtMorph },   { grainSize, ParamIndex::grainSize },
        { grainMix, ParamIndex::grainMix },       { reverbSize, ParamIndex::reverbSize },
        { reverbMix, ParamIndex::reverbMix },     { delayFeedback, ParamIndex::delayFeedback },
        { pan, ParamIndex::stereoPan },           { width, ParamIndex::stereoWidth },
        { freqShift, ParamIndex::shiftHz },
    };

    for (const auto& [target, parameterIndex] : parameterTargets)
        appliedModulation.publish (target, juce::jlimit (0.0f, 1.0f, modulated (parameterIndex, target)));

    appliedModulation.publish (volume, juce::jlimit (0.0f, 2.0f, 1.0f + modSmoothed[volume]));
}

float TendraAudioProcessor::modulated (int parameterIndex, int slot) const noexcept
{
    return ramps.normalised (parameterIndex) + modSmoothed[(size_t) slot];
}

void TendraAudioProcessor::runEffects (juce::AudioBuffer<float>& buffer) noexcept
{
    const int channels = getTotalNumOutputChannels();

    runSwitched (moduleFades[filterModule], params.isOn (ParamIndex::filterEnable), buffer, stageInput, channels, [&]
    {
        filter.setParams (params.fromNormalised (ParamIndex::filtCutoff, modulated (ParamIndex::filtCutoff, filterCutoff)),
                          MultiFilter::resonanceToQ (modulated (ParamIndex::filtReso, filterReso)),
                          juce::jlimit (0.0f, 1.0f, modulated (ParamIndex::filtMorph, filterMorph)));
        filter.process (buffer);
    });

    runSwitched (moduleFades[grainModule], params.isOn (ParamIndex::grainEnable), buffer, stageInput, channels, [&]
    {
        grains.setParams (params.fromNormalised (ParamIndex::grainSize, modulated (ParamIndex::grainSize, grainSize)),
                          ramps.plain (ParamIndex::grainDensity),
                          params.plain (ParamIndex::grainSpread),
                          juce::jlimit (0.0f, 1.0f, modulated (ParamIndex::grainMix, grainMix)));
        grains.process (buffer);
    });

    runSwitched (moduleFades[shiftModule], params.isOn (ParamIndex::shiftEnable), buffer, stageInput, channels, [&]
    {
        shifter.setParams ((double) params.fromNormalised (ParamIndex::shiftHz, modulated (ParamIndex::shiftHz, freqShift)),
                           ramps.plain (ParamIndex::shiftMix));
        shifter.process (buffer);
    });

    runSwitched (moduleFades[spaceModule], params.isOn (ParamIndex::spaceEnable), buffer, stageInput, channels, [&]
    {
        const double delayMs = ReverbDelay::delayTimeMs (params.isOn (ParamIndex::delaySync),
                                                         params.plain (ParamIndex::delayTime),
                                                         params.plain (ParamIndex::delayDiv),
                                                         hostBpm.load (std::memory_order_relaxed));
        space.setParams (delayMs,
                         params.fromNormalised (ParamIndex::delayFeedback, modulated (ParamIndex::delayFeedback, delayFeedback)),
                         ramps.plain (ParamIndex::delayMix),
                         params.fromNormalised (ParamIndex::reverbSize, modulated (ParamIndex::reverbSize, reverbSize)),
                         juce::jlimit (0.0f, 1.0f, modulated (ParamIndex::reverbMix, reverbMix)));
        space.process (buffer);
    });

    runSwitched (moduleFades[stereoModule], params.isOn (ParamIndex::stereoEnable), buffer, stageInput, channels, [&]
    {
        stereo.width = juce::jlimit (0.0f, 2.0f, params.fromNormalised (ParamIndex::stereoWidth, modulated (ParamIndex::stereoWidth, width)));
        stereo.pan = juce::jlimit (-1.0f, 1.0f, params.fromNormalised (ParamIndex::stereoPan, modulated (ParamIndex::stereoPan, pan)));
        stereo.gain = juce::jlimit (0.0f, 2.0f, 1.0f + modSmoothed[volume]);

        const auto gains = OutputStage::stereoGains (stereo.width, stereo.pan, stereo.gain);

        if (std::exchange (stereoRestarts, false))
            stereoGainsBefore = gains;

        OutputStage::applyStereo (buffer, stereoGainsBefore, gains);
        stereoGainsBefore = gains;
    });
}

void TendraAudioProcessor::finishOutput (juce::AudioBuffer<float>& buffer, float inputLevel) noexcept
{
    const int outputs = getTotalNumOutputChannels();
    const int numSamples = buffer.getNumSamples();

    levelMatchFade.set (params.isOn (ParamIndex::autoGain));

    if (! levelMatchFade.isOff())
    {
        // The level glides from the last block's to this one's (the first block after
        // prepare stands at its level); while the switch fades, the gain applied fades
        // between 1 and that level.
        autoGainLevel = OutputStage::nextLevelMatchGain (autoGainLevel, inputLevel, OutputStage::rms (buffer, outputs));
        levelMatchGlide.begin (autoGainLevel, numSamples);

        if (levelMatchFade.isOn())
        {
            // Also in silence: the last gain holds.
            OutputStage::applyGain (buffer, levelMatchGlide.origin(), levelMatchGlide.target());
        }
        else
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            {
                auto fade = levelMatchFade;
                float* data = buffer.getWritePointer (ch);

                for (int i = 0; i < numSamples; ++i)
                {
                    // Arrived at 1, the level match runs as it is.
                    const float g = fade.next();
                    const float level = levelMatchGlide.at (i);
                    data[i] *= g == 1.0f ? level : 1.0f + (level - 1.0f) * g;
                }
            }

            levelMatchFade.advance (numSamples);
        }

        levelMatchGlide.finish();
    }

    if (outputs > 0)
    {
        mixGlide.begin (ramps.plain (ParamIndex::mix), numSamples);
        OutputStage::mixWithDry (buffer, dryBuffer, mixGlide.origin(), mixGlide.target(), outputs);
        mixGlide.finish();
    }

    outputGainGlide.begin (OutputStage::gainFromDecibels (ramps.plain (ParamIndex::outputGain)), numSamples);
    OutputStage::applyGain (buffer, outputGainGlide.origin(), outputGainGlide.target());
    outputGainGlide.finish();

    OutputStage::softClip (buffer);
}
