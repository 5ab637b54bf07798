// The effect chain: each stage reads its parameters once per block, plus
// the smoothed modulation of its target slots, and runs only while its switch is on.

#include "processor/PluginProcessor.h"

#include "dsp/OutputStage.h"

using namespace TendraMod;

void TendraAudioProcessor::smoothModulation() noexcept
{
    // Once per block, so the glide time depends on the block size.
    for (size_t i = 0; i < modSmoothed.size(); ++i)
        modSmoothed[i] += (modulation.modSum[i].load (std::memory_order_relaxed) - modSmoothed[i]) * 0.25f;
}

float TendraAudioProcessor::modulated (int parameterIndex, int slot) const noexcept
{
    return params.normalised (parameterIndex) + modSmoothed[(size_t) slot];
}

void TendraAudioProcessor::runEffects (juce::AudioBuffer<float>& buffer) noexcept
{
    if (params.isOn (ParamIndex::filterEnable))
    {
        filter.setParams (params.fromNormalised (ParamIndex::filtCutoff, modulated (ParamIndex::filtCutoff, filterCutoff)),
                          MultiFilter::resonanceToQ (modulated (ParamIndex::filtReso, filterReso)),
                          juce::jlimit (0.0f, 1.0f, modulated (ParamIndex::filtMorph, filterMorph)));
        filter.process (buffer);
    }

    if (params.isOn (ParamIndex::grainEnable))
    {
        grains.setParams (params.fromNormalised (ParamIndex::grainSize, modulated (ParamIndex::grainSize, grainSize)),
                          params.plain (ParamIndex::grainDensity),
                          params.plain (ParamIndex::grainSpread),
                          juce::jlimit (0.0f, 1.0f, modulated (ParamIndex::grainMix, grainMix)));
        grains.process (buffer);
    }

    if (params.isOn (ParamIndex::shiftEnable))
    {
        shifter.setParams ((double) params.fromNormalised (ParamIndex::shiftHz, modulated (ParamIndex::shiftHz, freqShift)),
                           params.plain (ParamIndex::shiftMix));
        shifter.process (buffer);
    }

    if (params.isOn (ParamIndex::spaceEnable))
    {
        const double delayMs = ReverbDelay::delayTimeMs (params.isOn (ParamIndex::delaySync),
                                                         params.plain (ParamIndex::delayTime),
                                                         params.plain (ParamIndex::delayDiv),
                                                         hostBpm.load (std::memory_order_relaxed));
        space.setParams (delayMs,
                         params.fromNormalised (ParamIndex::delayFeedback, modulated (ParamIndex::delayFeedback, delayFeedback)),
                         params.plain (ParamIndex::delayMix),
                         params.fromNormalised (ParamIndex::reverbSize, modulated (ParamIndex::reverbSize, reverbSize)),
                         juce::jlimit (0.0f, 1.0f, modulated (ParamIndex::reverbMix, reverbMix)));
        space.process (buffer);
    }

    if (params.isOn (ParamIndex::stereoEnable))
    {
        stereo.width = juce::jlimit (0.0f, 2.0f, params.fromNormalised (ParamIndex::stereoWidth, modulated (ParamIndex::stereoWidth, width)));
        stereo.pan = juce::jlimit (-1.0f, 1.0f, params.fromNormalised (ParamIndex::stereoPan, modulated (ParamIndex::stereoPan, pan)));
        stereo.gain = juce::jlimit (0.0f, 2.0f, 1.0f + modSmoothed[volume]);
        OutputStage::applyStereo (buffer, stereo.width, stereo.pan, stereo.gain);
    }
}

void TendraAudioProcessor::finishOutput (juce::AudioBuffer<float>& buffer, float inputLevel) noexcept
{
    const int outputs = getTotalNumOutputChannels();

    if (params.isOn (ParamIndex::autoGain))
    {
        autoGainLevel = OutputStage::nextLevelMatchGain (autoGainLevel, inputLevel, OutputStage::rms (buffer, outputs));
        buffer.applyGain (autoGainLevel); // also in silence: the last gain holds
    }

    if (outputs > 0)
        OutputStage::mixWithDry (buffer, dryBuffer, params.plain (ParamIndex::mix), outputs);

    buffer.applyGain (OutputStage::gainFromDecibels (params.plain (ParamIndex::outputGain)));
    OutputStage::softClip (buffer);
}
