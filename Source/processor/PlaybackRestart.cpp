// "Restart on Play": when the host's transport starts, everything that generates starts
// again from the patch, so a passage sounds the same every time it plays. What was played
// stays: the delay lines, the reverb and the grains' recordings keep what they hold.

#include "processor/PluginProcessor.h"

#include "dsp/EnvelopeFollower.h"

// Audio thread, at the top of the block, before its requests and note injection.
// Nothing allocates or waits. Where a restart would step a sounding signal, it fades as
// a module switch does; where nothing sounds, every setting also starts at once.
void TendraAudioProcessor::restartGenerativeState() noexcept
{
    restartField();
    lookahead.discard();
    controlCounter = 0;

    modulation.restart();
    modSmoothed.fill (0.0f);
    envLevel = 0.0f;
    envLevelShared.store (0.0f, std::memory_order_relaxed);
    onsetDetector.reset();
    rain.restart();
    ccOutput.reset();

    grains.restart();
    shifter.restart();

    if (lastBlockSilent)
        startChainAtItsSettings();

    restartCount.fetch_add (1, std::memory_order_relaxed);
}

// Snapshot A when it holds a capture, otherwise a fresh start from the patch's seed.
void TendraAudioProcessor::restartField() noexcept
{
    if (! field.startFromSnapshot (0))
        field.seed (reseed.patchSeedNumber());
}

// With nothing sounding nothing can step: every ramp, glide and fade starts the next
// block at its target, as after prepareToPlay, so the start does not depend on where
// they stood. The stages' memories stay as they are.
void TendraAudioProcessor::startChainAtItsSettings() noexcept
{
    filter.jumpToNextSettings();
    grains.jumpToNextSettings();
    shifter.jumpToNextSettings();
    space.jumpToNextSettings();
    ramps.jumpToTargets();
    switchesJump = true;
    stereoRestarts = true;
    mixGlide.restart();
    outputGainGlide.restart();
    autoGainLevel = 1.0f;
}

// Only a block after which a start can come needs measuring; a block of no samples
// (some hosts send one) says nothing about the sound.
void TendraAudioProcessor::noteWhetherSilent (const juce::AudioBuffer<float>& output) noexcept
{
    if (output.getNumSamples() == 0)
        return;

    lastBlockSilent = transport.isArmed() && params.isOn (ParamIndex::restartOnPlay)
                      && EnvelopeFollower::blockPeak (output, getTotalNumOutputChannels()) == 0.0f;
}
