/*
 * Builds the processor with stereo buses and its parameter state, then seeds the field, counts
 * each parameter's controller items, loads the saved MIDI mappings and listens to every parameter
 * until the destructor removes the listeners. prepareToPlay sizes the stages and the two work
 * buffers to the output channels and block size, and puts every ramp, fade, glide and control
 * clock back at its start. setParam and requestReseed are the entry points that write a parameter
 * or raise a reseed.
 */
#include "processor/PluginProcessor.h"

#include "editor/PluginEditor.h"
#include "state/ParameterLayout.h"
#include "state/UserSettings.h"

TendraAudioProcessor::TendraAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, TendraParams::stateType, createLayout()),
      params (apvts),
      randomizer (std::random_device {}())
{
    field.seed (1);
    fieldDisplay.publish (field.v);
    prepareControllerItems();
    midiMappings.set (UserSettings::load().midiMappings);

    // The listener callback, parameterGestureChanged, is what records a history step when a
    // control's gesture starts.
    for (auto* parameter : getParameters())
        parameter->addListener (this);
}

TendraAudioProcessor::~TendraAudioProcessor()
{
    for (auto* parameter : getParameters())
        parameter->removeListener (this);
}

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

    // Input must match output: mono with mono or stereo with stereo, and any other output set is
    // refused.
    return layouts.getMainInputChannelSet() == out;
}

void TendraAudioProcessor::prepareToPlay (double newSampleRate, int samplesPerBlock)
{
    sampleRate = newSampleRate;
    preparedRate.store (newSampleRate, std::memory_order_relaxed);

    const int outputs = getTotalNumOutputChannels();
    // Stages are prepared for at least one channel even when the layout has no outputs.
    const int stageChannels = juce::jmax (1, outputs);
    filter.prepare (newSampleRate, stageChannels);
    grains.prepare (newSampleRate, stageChannels);
    shifter.prepare (newSampleRate, stageChannels);
    space.prepare (newSampleRate, stageChannels);
    const int preparedSize = juce::jmax (0, samplesPerBlock);

    // Resized only when the shape changes, so a repeated prepare with the same layout and block
    // size keeps the buffers as they are.
    if (dryBuffer.getNumChannels() != outputs || dryBuffer.getNumSamples() != preparedSize)
        dryBuffer.setSize (outputs, preparedSize);

    if (stageInput.getNumChannels() != outputs || stageInput.getNumSamples() != preparedSize)
        stageInput.setSize (outputs, preparedSize);

    // Ramps, fades and glides start the first block at their targets.
    ramps.prepare (newSampleRate);

    for (auto* fade : { &moduleFades[0], &moduleFades[1], &moduleFades[2], &moduleFades[3], &moduleFades[4],
                        &effectsFade, &levelMatchFade })
        fade->prepare (newSampleRate);

    switchesJump = true;
    stereoRestarts = true;
    mixGlide.restart();
    outputGainGlide.restart();
    levelMatchGlide.restart();

    // Control ticks run about 60 times a second: at 48000 Hz, 48000 / 60 gives 800 samples, the
    // value the fuzz reset also sets.
    controlPeriod = juce::jmax (1, (int) std::lround (newSampleRate / 60.0));
    controlCounter = 0;
    lookahead.discard();

    modSmoothed.fill (0.0f);
    autoGainLevel = 1.0f;
    envLevel = 0.0f;
    onsetDetector.prepare (newSampleRate, outputs);
    transport.rearm();
    lastBlockSilent = true;
    ccOutput.reset(); // every enabled source goes out again after a restart
    // Reserves room for sixteen blocks' worth of controller bytes ahead of processing.
    chunkMidiOut.ensureSize ((size_t) MidiCcOutput::maxBytesPerBlock * 16);
}

void TendraAudioProcessor::requestReseed()
{
    reseed.raise ((int) randomizer());
}

void TendraAudioProcessor::setParam (const juce::String& id, float plainValue)
{
    if (auto* parameter = apvts.getParameter (id))
    {
        const QuietGestures quiet (*this); // the caller's action records the step, if any
        // Clamped before the conversion, which only tolerates values inside the range.
        const auto& range = parameter->getNormalisableRange();
        const float normalised = range.convertTo0to1 (range.getRange().clipValue (plainValue));

        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalised);
        parameter->endChangeGesture();
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TendraAudioProcessor();
}
