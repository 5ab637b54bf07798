// The block frame: what processBlock does with every block the host sends, in order.

#include "processor/PluginProcessor.h"

#include "dsp/EnvelopeFollower.h"
#include "dsp/OutputStage.h"
#include "field/NoteInjection.h"

void TendraAudioProcessor::readHostTempo()
{
    if (auto* playHead = getPlayHead())
        if (auto position = playHead->getPosition())
            if (auto bpm = position->getBpm())
                hostBpm.store (*bpm, std::memory_order_relaxed);
}

void TendraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // A fresh spot leaves hundreds of subnormal cells in the field; without
    // flush-to-zero a tick then runs many times slower.
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int inputs = getTotalNumInputChannels();
    const int outputs = getTotalNumOutputChannels();

    for (int ch = inputs; ch < juce::jmin (outputs, buffer.getNumChannels()); ++ch)
        buffer.clear (ch, 0, numSamples);

    readHostTempo();
    updateEnvelope (buffer);
    takeRequests();
    injectNotes (midi);

    // Incoming MIDI is consumed here and never passed on.
    midi.clear();

    runControlTicks (numSamples);
    sendControlChanges (midi);

    if (params.isOn (ParamIndex::bypass))
        return;

    const float inputLevel = params.isOn (ParamIndex::autoGain) ? OutputStage::rms (buffer, outputs) : 0.0f;

    const int dryChannels = juce::jmin (outputs, dryBuffer.getNumChannels(), buffer.getNumChannels());
    const int drySamples = juce::jmin (numSamples, dryBuffer.getNumSamples());

    for (int ch = 0; ch < dryChannels; ++ch)
        dryBuffer.copyFrom (ch, 0, buffer, ch, 0, drySamples);

    smoothModulation();
    runEffects (buffer);
    finishOutput (buffer, inputLevel);
}

void TendraAudioProcessor::updateEnvelope (const juce::AudioBuffer<float>& buffer) noexcept
{
    const float peak = EnvelopeFollower::blockPeak (buffer, getTotalNumOutputChannels());
    const float target = juce::jlimit (0.0f, 1.0f, peak * params.plain (ParamIndex::envSense));
    const float blockSeconds = (float) buffer.getNumSamples() / (float) sampleRate;

    envLevel = EnvelopeFollower::update (envLevel, target, blockSeconds,
                                         params.plain (ParamIndex::envAttack) * 0.001f,
                                         params.plain (ParamIndex::envRelease) * 0.001f);
    envLevelShared.store (envLevel, std::memory_order_relaxed);
}

void TendraAudioProcessor::injectNotes (const juce::MidiBuffer& midi) noexcept
{
    if (! params.isOn (ParamIndex::reactEnable))
        return;

    const float amount = params.plain (ParamIndex::reactAmount);

    for (const auto event : midi)
    {
        // Raw bytes: only complete note-ons with a velocity, on any channel.
        if (event.numBytes < 3 || (event.data[0] & 0xF0) != 0x90 || event.data[2] == 0)
            continue;

        const auto spot = NoteInjection::locate (event.data[1], event.data[2]);
        NoteInjection::stamp (field, spot.column, spot.row, amount);

        injectX.store (spot.x, std::memory_order_relaxed);
        injectY.store (spot.y, std::memory_order_relaxed);
        injectCount.fetch_add (1, std::memory_order_relaxed);
    }
}

void TendraAudioProcessor::runControlTicks (int numSamples) noexcept
{
    controlCounter += numSamples;

    while (controlCounter >= controlPeriod)
    {
        controlCounter -= controlPeriod;
        stepAndModulate();
    }
}

void TendraAudioProcessor::sendControlChanges (juce::MidiBuffer& midi) noexcept
{
    if (! params.isOn (ParamIndex::midiOutEnable))
        return;

    MidiCcOutput::Settings settings;
    settings.highResolution = params.isOn (ParamIndex::midiOutHighRes);
    settings.channel = params.whole (ParamIndex::midiOutChan);

    std::array<float, MidiCcOutput::numSources> values {};

    for (int n = 0; n < MidiCcOutput::numSources; ++n)
    {
        settings.enabled[(size_t) n] = params.isOn (ParamIndex::midiSourceEnable (n));
        settings.controller[(size_t) n] = params.whole (ParamIndex::midiSourceCc (n));
        values[(size_t) n] = n < MidiCcOutput::numSources - 1 ? modulation.sourceValue (n)
                                                              : envLevelShared.load (std::memory_order_relaxed);
    }

    // The host reuses its MIDI buffer, so this allocates at most on the first block.
    midi.ensureSize ((size_t) MidiCcOutput::maxBytesPerBlock);
    ccOutput.send (midi, values, settings);
}

void TendraAudioProcessor::takeRequests() noexcept
{
    if (reseedRequest.exchange (false))
        field.seed (reseedValue.load());

    // While the state code holds the lock, the snapshot requests stay raised and the
    // next block takes them, in the same order.
    const juce::SpinLock::ScopedTryLockType lock (snapshotLock);

    if (! lock.isLocked())
        return;

    for (int s = 0; s < ReactionDiffusion::numSlots; ++s)
        if (captureRequest[(size_t) s].exchange (false))
            field.captureSnapshot (s);

    for (int s = 0; s < ReactionDiffusion::numSlots; ++s)
        if (clearRequest[(size_t) s].exchange (false))
            field.clearSnapshot (s);

    if (pendingSnapLoad.exchange (false))
        for (int s = 0; s < ReactionDiffusion::numSlots; ++s)
            field.installSnapshot (s, pendingSnapU[(size_t) s], pendingSnapV[(size_t) s]);
}
