#include "PluginProcessor.h"

#include "dsp/OutputStage.h"
#include "editor/PluginEditor.h"
#include "modulation/ScanPathText.h"
#include "state/ParameterLayout.h"

TendraAudioProcessor::TendraAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, TendraParams::stateType, createLayout()),
      fieldDisplay ((size_t) ReactionDiffusion::numCells, 0.0f),
      params (apvts),
      randomizer (std::random_device {}())
{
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

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

void TendraAudioProcessor::prepareToPlay (double newSampleRate, int samplesPerBlock)
{
    sampleRate = newSampleRate;

    const int outputs = getTotalNumOutputChannels();
    const int blockSize = juce::jmax (0, samplesPerBlock);

    if (dryBuffer.getNumChannels() != outputs || dryBuffer.getNumSamples() != blockSize)
        dryBuffer.setSize (outputs, blockSize);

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

    for (int ch = inputs; ch < juce::jmin (outputs, buffer.getNumChannels()); ++ch)
        buffer.clear (ch, 0, numSamples);

    readHostTempo();

    if (reseedRequest.exchange (false))
        field.seed (reseedValue.load());

    // Incoming MIDI is consumed here and never passed on.
    midi.clear();

    controlCounter += numSamples;

    while (controlCounter >= controlPeriod)
    {
        controlCounter -= controlPeriod;
        stepAndModulate();
    }

    if (params.isOn (ParamIndex::bypass))
        return;

    const int dryChannels = juce::jmin (outputs, dryBuffer.getNumChannels(), buffer.getNumChannels());
    const int drySamples = juce::jmin (numSamples, dryBuffer.getNumSamples());

    for (int ch = 0; ch < dryChannels; ++ch)
        dryBuffer.copyFrom (ch, 0, buffer, ch, 0, drySamples);

    OutputStage::softClip (buffer);
}

void TendraAudioProcessor::stepAndModulate() noexcept
{
    // While the morph is on the field stands still.
    if (! params.isOn (ParamIndex::morphEnable))
    {
        field.feed = params.plain (ParamIndex::feed);
        field.kill = params.plain (ParamIndex::kill);

        const int iterations = ReactionDiffusion::iterationsForFlow (params.plain (ParamIndex::flow));

        for (int i = 0; i < iterations; ++i)
            field.step();
    }

    ModulationEngine::Inputs inputs;
    inputs.fieldV = field.v.data();
    inputs.fieldWidth = ReactionDiffusion::width;
    inputs.fieldHeight = ReactionDiffusion::height;
    inputs.envelope = envLevel;
    inputs.hostBpm = hostBpm.load (std::memory_order_relaxed);
    modulation.tick (inputs, scanTables);

    tickCount.fetch_add (1, std::memory_order_relaxed);
    copyFieldToDisplay();
}

void TendraAudioProcessor::rebuildScanLUT (int n)
{
    if (n >= 0 && n < ScanTables::numScans)
        scanTables.rebuild (n, scanPaths[(size_t) n]);
}

juce::String TendraAudioProcessor::scanPathToString (int n) const
{
    if (n < 0 || n >= ScanTables::numScans)
        return {};

    return ScanPathText::toString (scanPaths[(size_t) n]);
}

void TendraAudioProcessor::setScanPathFromString (int n, const juce::String& text)
{
    if (n < 0 || n >= ScanTables::numScans)
        return;

    scanPaths[(size_t) n] = ScanPathText::fromString (text);
    rebuildScanLUT (n);
}

void TendraAudioProcessor::copyFieldToDisplay() noexcept
{
    const juce::SpinLock::ScopedTryLockType lock (fieldDisplayLock);

    if (! lock.isLocked())
        return;

    if (fieldDisplay.size() == field.v.size() && ! field.v.empty())
        std::copy (field.v.begin(), field.v.end(), fieldDisplay.begin());

    fieldDisplayWidth = ReactionDiffusion::width;
    fieldDisplayHeight = ReactionDiffusion::height;
}

void TendraAudioProcessor::requestReseed()
{
    reseedValue.store ((int) randomizer());
    reseedRequest.store (true);
}

void TendraAudioProcessor::setParam (const juce::String& id, float plainValue)
{
    if (auto* parameter = apvts.getParameter (id))
        parameter->setValueNotifyingHost (parameter->getNormalisableRange().convertTo0to1 (plainValue));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TendraAudioProcessor();
}
