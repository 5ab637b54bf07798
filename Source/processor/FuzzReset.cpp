// The reset the fuzz targets use between inputs: one processor per fuzzing process
// instead of one per input. It must leave exactly what the constructor leaves, or an
// input would behave differently after another one; tests/processor/FuzzResetTest.cpp
// compares a reset processor with a fresh one on everything the fuzz inputs do.
//
// A member added to the processor needs its line here (a member of a type that is
// already rebuilt here comes back with it). Sub-objects come back from their own
// constructors, so whatever they hold, now or later, is covered.

#include "processor/PluginProcessor.h"

#include "state/ParameterLayout.h"
#include "state/UserSettings.h"

#include <new>
#include <type_traits>

namespace
{
// A member of a type that copies is copied from one built by its constructor once, so
// its storage is reused; any other is destroyed and built again in place.
template <typename Member, typename... Arguments>
void rebuild (Member& member, Arguments&... arguments)
{
    if constexpr (sizeof... (Arguments) == 0 && std::is_copy_assignable_v<Member>)
    {
        static const Member asConstructed;
        member = asConstructed;
    }
    else
    {
        member.~Member();
        new (&member) Member (arguments...);
    }
}
}

void TendraAudioProcessor::resetForFuzzing()
{
    // What the base class holds before a host prepares: the buses' default layouts, no
    // rate, no block size, no play head.
    BusesLayout layout;

    for (int i = 0; i < getBusCount (true); ++i)
        layout.inputBuses.add (getBus (true, i)->getDefaultLayout());

    for (int i = 0; i < getBusCount (false); ++i)
        layout.outputBuses.add (getBus (false, i)->getDefaultLayout());

    setBusesLayout (layout);
    setRateAndBufferSizeDetails (0.0, 0);
    setPlayHead (nullptr);
    setNonRealtime (false);
    suspendProcessing (false);

    // Every parameter at its default, then a new tree of the state's type: the framework
    // gives it one child per parameter, in the order the constructor's tree had, and each
    // child gets its value as the constructor's did.
    for (auto* parameter : getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());

    apvts.replaceState (juce::ValueTree (TendraParams::stateType));

    for (auto child : apvts.state)
        if (! child.hasProperty ("value"))
            if (auto* value = apvts.getRawParameterValue (child.getProperty ("id").toString()))
                child.setProperty ("value", value->load(), nullptr);

    // The field seeded as a new instance's, and everything that reads or shows it.
    rebuild (field);
    field.seed (1);
    rebuild (fieldDisplay);
    fieldDisplay.publish (field.v);
    rebuild (lookahead);
    fieldWorkAhead = true;
    rebuild (snapshots, field);
    rebuild (reseed);
    rebuild (paintedSpots);
    rebuild (onsetDetector);
    rebuild (rain);
    rebuild (transport);

    rebuild (modulation, params);
    rebuild (appliedModulation);
    rebuild (scanTables);
    rebuild (scanPathStore, scanTables);

    rebuild (filter);
    rebuild (grains);
    rebuild (shifter);
    rebuild (space);
    rebuild (ramps, params);
    rebuild (ccOutput);
    rebuild (midiMappings);
    midiMappings.set (UserSettings::load().midiMappings);
    rebuild (history);

    for (auto& fade : moduleFades)
        rebuild (fade);

    rebuild (effectsFade);
    rebuild (levelMatchFade);
    rebuild (mixGlide);
    rebuild (outputGainGlide);
    rebuild (levelMatchGlide);
    rebuild (stereoGainsBefore);
    rebuild (stereo);

    dryBuffer = juce::AudioBuffer<float>();
    stageInput = juce::AudioBuffer<float>();
    chunkMidiOut = juce::MidiBuffer();
    modSmoothed.fill (0.0f);

    autoGainLevel = 1.0f;
    envLevel = 0.0f;
    envLevelShared = 0.0f;
    injectX = 0.5f;
    injectY = 0.5f;
    injectCount = 0;

    sampleRate = 48000.0;
    preparedRate = 48000.0;
    hostBpm = 120.0;
    controlPeriod = 800;
    controlCounter = 0;
    tickCount = 0;
    stereoRestarts = true;
    switchesJump = true;
    lastBlockSilent = true;
    audioPaints = false;

    quietGestures = 0;
    lastEditedParameter = -1;
    lastEditTime = 0;

    // The constructor seeds the generator unpredictably; so does this.
    randomizer.seed (std::random_device {}());
}
