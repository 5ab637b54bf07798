/*
 * Audio processor that owns the parameter state and a reaction-diffusion field, and advances the
 * field at a fixed control rate of about 60 steps a second from inside processBlock. Requests to
 * reseed, or to capture, clear or load snapshots, are posted as atomic flags and taken by the
 * audio thread at the start of each block; the snapshot ones also need snapshotLock. prepareToPlay
 * must run before processBlock to size the dry copy and set the control period. Unless bypassed,
 * each block is copied into the dry buffer and then soft-clipped in place.
 */
#include "PluginProcessor.h"

#include "dsp/OutputStage.h"
#include "editor/PluginEditor.h"
#include "state/ParameterLayout.h"

TendraAudioProcessor::TendraAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, TendraParams::stateType, createLayout()),
      params (apvts),
      fieldDisplay ((size_t) ReactionDiffusion::numCells, 0.0f),
      randomizer (std::random_device {}())
{
    // The field starts from seed 1, and the display copy is filled from it, so the editor has a
    // field to show before the first block.
    field.seed (1);
    fieldDisplay = field.v;
}

TendraAudioProcessor::~TendraAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout TendraAudioProcessor::createLayout()
{
    return TendraParams::createLayout();
}

juce::AudioProcessorEditor* TendraAudioProcessor::createEditor()
{
    return new TendraAudioProcessorEditor (*this);
}

bool TendraAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& out = layouts.getMainOutputChannelSet();

    // Only mono and stereo outputs are accepted, and the input must match the output, so the
    // in-place processing never meets a channel count it did not expect.
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

void TendraAudioProcessor::prepareToPlay (double newSampleRate, int samplesPerBlock)
{
    sampleRate = newSampleRate;

    const int outputs = getTotalNumOutputChannels();
    // A negative block size from the host becomes zero rather than reaching setSize.
    const int blockSize = juce::jmax (0, samplesPerBlock);

    if (dryBuffer.getNumChannels() != outputs || dryBuffer.getNumSamples() != blockSize)
        dryBuffer.setSize (outputs, blockSize);

    // One control step per sixtieth of a second of audio: 735 samples at 44.1 kHz and 800 at 48
    // kHz; at least 1 for very low rates.
    controlPeriod = juce::jmax (1, (int) std::lround (newSampleRate / 60.0));
    controlCounter = 0;
}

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

    // Output channels with no matching input may hold garbage from the host, so they are zeroed
    // before anything reads them.
    for (int ch = inputs; ch < juce::jmin (outputs, buffer.getNumChannels()); ++ch)
        buffer.clear (ch, 0, numSamples);

    readHostTempo();
    takeRequests();

    // Incoming MIDI is consumed here and never passed on.
    midi.clear();

    controlCounter += numSamples;

    // The counter carries the remainder across blocks. For example, with 512-sample blocks at 48
    // kHz, the first block steps nothing, the second reaches 1024 and steps once leaving 224, and
    // so on; a block longer than the period steps several times.
    while (controlCounter >= controlPeriod)
    {
        controlCounter -= controlPeriod;
        stepAndModulate();
    }

    // Bypass returns after the control steps, so the field keeps evolving while bypassed and the
    // audio is passed through untouched.
    if (params.isOn (ParamIndex::bypass))
        return;

    // Both counts are clamped to the dry buffer's size, in case the host sends a block larger than
    // the one given to prepareToPlay.
    const int dryChannels = juce::jmin (outputs, dryBuffer.getNumChannels(), buffer.getNumChannels());
    const int drySamples = juce::jmin (numSamples, dryBuffer.getNumSamples());

    for (int ch = 0; ch < dryChannels; ++ch)
        dryBuffer.copyFrom (ch, 0, buffer, ch, 0, drySamples);

    OutputStage::softClip (buffer);
}

void TendraAudioProcessor::takeRequests() noexcept
{
    // The reseed is taken even when the snapshot lock is busy, because it does not touch the
    // snapshot slots.
    if (reseedRequest.exchange (false))
        field.seed (reseedValue.load());

    // While the state code holds the lock, the snapshot requests stay raised and the
    // next block takes them, in the same order.
    const juce::SpinLock::ScopedTryLockType lock (snapshotLock);

    if (! lock.isLocked())
        return;

    // Captures run before clears, and clears before a pending load, so a slot that is captured and
    // cleared in the same block ends up empty.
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

void TendraAudioProcessor::requestReseed()
{
    // The seed value is stored before the flag, so when takeRequests sees the flag through
    // exchange, it reads this value or a later one.
    reseedValue.store ((int) randomizer());
    reseedRequest.store (true);
}

void TendraAudioProcessor::setParam (const juce::String& id, float plainValue)
{
    // An unknown id is ignored. The plain value is mapped to 0..1 through the parameter's own
    // range before it is sent, so the host sees the change.
    if (auto* parameter = apvts.getParameter (id))
        parameter->setValueNotifyingHost (parameter->getNormalisableRange().convertTo0to1 (plainValue));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TendraAudioProcessor();
}
