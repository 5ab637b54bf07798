// The block frame: what processBlock does with every block the host sends, in order.

#include "processor/PluginProcessor.h"

#include "dsp/EnvelopeFollower.h"
#include "dsp/OutputStage.h"
#include "field/NoteInjection.h"
#include "modulation/ModulationSources.h"

#include <limits>

bool TendraAudioProcessor::readPlayHead() noexcept
{
    std::optional<bool> playing;

    if (auto* host = getPlayHead())
    {
        if (auto position = host->getPosition())
        {
            if (auto bpm = position->getBpm())
                hostBpm.store (*bpm, std::memory_order_relaxed);

            playing = position->getIsPlaying();
        }
    }

    return transport.starts (playing);
}

void TendraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    runFrame (buffer, midi, true);
}

// The host's own bypass (a host switch or the VST3 wrapper's "Bypass") behaves like the
// Bypass parameter: the field, the envelope and the control changes keep running and
// incoming MIDI is consumed; only the effect stages are skipped.
void TendraAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    runFrame (buffer, midi, false);
}

void TendraAudioProcessor::runFrame (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool runStages)
{
    // A fresh spot leaves hundreds of subnormal cells in the field; without
    // flush-to-zero a tick then runs many times slower.
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int inputs = getTotalNumInputChannels();
    const int outputs = getTotalNumOutputChannels();

    for (int ch = inputs; ch < juce::jmin (outputs, buffer.getNumChannels()); ++ch)
        buffer.clear (ch, 0, numSamples);

    if (readPlayHead() && params.isOn (ParamIndex::restartOnPlay))
        restartGenerativeState();

    const int chunkSize = dryBuffer.getNumSamples();

    if (chunkSize <= 0 || numSamples <= chunkSize)
    {
        startFrame (buffer, midi, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());

        // Incoming MIDI is consumed here and never passed on.
        midi.clear();

        finishFrame (buffer, midi, 0, runStages);
        noteWhetherSilent (buffer);
        return;
    }

    // Hosts may send more samples than they announced (offline renders, some bridges).
    // Such a block runs as consecutive chunks of the prepared size, each through the
    // whole frame, so it sounds exactly like the same audio sent in prepared-size
    // blocks and the dry mix covers all of it. Each chunk injects the notes that fall
    // in it; events placed before the block count for the first chunk, after it for
    // the last.
    chunkMidiOut.clear();

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int length = juce::jmin (chunkSize, numSamples - start);
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);

        startFrame (chunk, midi,
                    start == 0 ? std::numeric_limits<int>::min() : start,
                    start + length >= numSamples ? std::numeric_limits<int>::max() : start + length);
        finishFrame (chunk, chunkMidiOut, start, runStages);
    }

    // The incoming MIDI is consumed; the chunks' control changes take its place.
    midi.clear();
    midi.ensureSize ((size_t) chunkMidiOut.data.size());
    midi.addEvents (chunkMidiOut, 0, -1, 0);
    noteWhetherSilent (buffer);
}

void TendraAudioProcessor::startFrame (const juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi,
                                       int firstPosition, int endPosition) noexcept
{
    updateEnvelope (buffer);
    takeRequests();
    paintHandSpots();
    paintAudioOnsets (buffer);
    followControllers (midi, firstPosition, endPosition);
    injectNotes (midi, firstPosition, endPosition);
}

void TendraAudioProcessor::finishFrame (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiOut, int midiOutPosition,
                                        bool runStages) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const int outputs = getTotalNumOutputChannels();

    runControlTicks (numSamples);
    sendControlChanges (midiOut, midiOutPosition);

    // The effects sound unless bypassed, by the parameter or by the host; a change fades.
    const bool effectsOn = runStages && ! params.isOn (ParamIndex::bypass);

    if (std::exchange (switchesJump, false))
        jumpFadesToSwitches (effectsOn);

    effectsFade.set (effectsOn);

    if (effectsFade.isOff())
        return;

    ramps.advance (numSamples);

    const bool levelMatchSounds = params.isOn (ParamIndex::autoGain) || ! levelMatchFade.isOff();
    const float inputLevel = levelMatchSounds ? OutputStage::rms (buffer, outputs) : 0.0f;

    const int dryChannels = juce::jmin (outputs, dryBuffer.getNumChannels(), buffer.getNumChannels());
    const int drySamples = juce::jmin (numSamples, dryBuffer.getNumSamples());

    for (int ch = 0; ch < dryChannels; ++ch)
        dryBuffer.copyFrom (ch, 0, buffer, ch, 0, drySamples);

    smoothModulation();
    runEffects (buffer);
    finishOutput (buffer, inputLevel);

    if (! effectsFade.isOn())
    {
        juce::AudioBuffer<float> dry (dryBuffer.getArrayOfWritePointers(), dryChannels, drySamples);
        effectsFade.crossfadeWithDry (dry, buffer, dryChannels);
    }
}

void TendraAudioProcessor::jumpFadesToSwitches (bool effectsOn) noexcept
{
    const int switches[] { ParamIndex::filterEnable, ParamIndex::grainEnable, ParamIndex::shiftEnable,
                           ParamIndex::spaceEnable, ParamIndex::stereoEnable };
    static_assert (std::size (switches) == numModules);

    for (int m = 0; m < numModules; ++m)
        moduleFades[(size_t) m].jump (params.isOn (switches[m]));

    effectsFade.jump (effectsOn);
    levelMatchFade.jump (params.isOn (ParamIndex::autoGain));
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

void TendraAudioProcessor::injectNotes (const juce::MidiBuffer& midi, int firstPosition, int endPosition) noexcept
{
    if (! params.isOn (ParamIndex::reactEnable))
        return;

    for (auto it = midi.findNextSamplePosition (firstPosition); it != midi.cend(); ++it)
    {
        const auto event = *it;

        if (event.samplePosition >= endPosition)
            break;

        // Raw bytes: only complete note-ons with a velocity, on any channel.
        if (event.numBytes < 3 || (event.data[0] & 0xF0) != 0x90 || event.data[2] == 0)
            continue;

        stir (NoteInjection::locate (event.data[1], event.data[2]));
    }
}

void TendraAudioProcessor::stir (NoteInjection::Spot spot) noexcept
{
    NoteInjection::stamp (field, spot.column, spot.row, params.plain (ParamIndex::reactAmount));

    injectX.store (spot.x, std::memory_order_relaxed);
    injectY.store (spot.y, std::memory_order_relaxed);
    injectCount.fetch_add (1, std::memory_order_relaxed);
}

// While the morph holds the field still, what a hand paints is let go unpainted.
void TendraAudioProcessor::paintHandSpots() noexcept
{
    const bool stillField = params.isOn (ParamIndex::morphEnable);

    paintedSpots.takeAll ([this, stillField] (PaintedSpots::Spot spot)
    {
        if (! stillField)
            stir (NoteInjection::at (spot.x, spot.y));
    });
}

// Every onset of the input paints a spot: its brightness chooses the column (dark, bassy
// hits left), its loudness the row, as a note's pitch and velocity do.
void TendraAudioProcessor::paintAudioOnsets (const juce::AudioBuffer<float>& buffer) noexcept
{
    if (! params.isOn (ParamIndex::reactAudio))
    {
        audioPaints = false;
        return;
    }

    // Switched on, it starts listening afresh, never from what it heard long ago.
    if (! std::exchange (audioPaints, true))
        onsetDetector.reset();

    OnsetDetector::Onsets onsets;
    onsetDetector.process (buffer, getTotalNumOutputChannels(), params.plain (ParamIndex::envSense), onsets);

    if (params.isOn (ParamIndex::morphEnable))
        return;

    for (int i = 0; i < onsets.count; ++i)
        stir (NoteInjection::at (onsets.found[(size_t) i].brightness, onsets.found[(size_t) i].loudness));
}

void TendraAudioProcessor::runControlTicks (int numSamples) noexcept
{
    controlCounter += numSamples;

    while (controlCounter >= controlPeriod)
    {
        controlCounter -= controlPeriod;
        stepAndModulate();
    }

    workAheadOfTick (numSamples);
}

void TendraAudioProcessor::sendControlChanges (juce::MidiBuffer& midi, int samplePosition) noexcept
{
    if (! params.isOn (ParamIndex::midiOutEnable))
        return;

    const auto settings = ccOutputSettings();
    std::array<float, MidiCcOutput::numSources> values {};

    for (int n = 0; n < MidiCcOutput::numSources; ++n)
    {
        values[(size_t) n] = n != ModulationSources::envelope ? modulation.sourceValue (n)
                                                              : envLevelShared.load (std::memory_order_relaxed);
    }

    // The host reuses its MIDI buffer, so this allocates at most on the first block.
    midi.ensureSize ((size_t) midi.data.size() + (size_t) MidiCcOutput::maxBytesPerBlock);
    ccOutput.send (midi, values, settings, samplePosition);
}

void TendraAudioProcessor::takeRequests() noexcept
{
    if (int seed = 0; reseed.take (seed))
        field.seed (seed);

    // While the state code holds the exchange's lock, the snapshot requests stay
    // raised and the next block takes them, in the same order.
    snapshots.takeRequests();
}
