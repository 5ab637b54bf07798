/*
 * Checks the parameters a TendraAudioProcessor gives the host against TendraParams. It covers the
 * parameter count and order, sampled rows with exact names, ranges and defaults, choice lists and
 * skews, and how setParam converts, clamps and snaps plain values or ignores unknown identifiers.
 * Each test builds its own processor, so every test starts from defaults.
 */
#include <gtest/gtest.h>

#include "modulation/TendraMod.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIndex.h"
#include "state/ParameterLayout.h"
#include "state/ParameterIds.h"

namespace
{
// Looks up a host parameter by position in getParameters, which the tests expect to follow the
// table's order.
juce::RangedAudioParameter& parameterAt (TendraAudioProcessor& p, int index)
{
    return *dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[index]);
}

// Reads the plain value held for an identifier, so defaults and setParam results compare in the
// parameter's own units.
float plainValue (TendraAudioProcessor& p, const juce::String& id)
{
    return p.apvts.getRawParameterValue (id)->load();
}

// One expected row: host position, identifier, display name, and plain start, end and default.
struct Row
{
    int position;
    juce::String id;
    const char* name;
    float start, end, defaultValue;
};

// A sample of rows covering every kind, every family boundary and every skewed range.
const Row rows[] = {
    { 0, ParamId::feed, "Feed", 0.01f, 0.09f, 0.0545f },
    { 1, ParamId::kill, "Kill", 0.045f, 0.07f, 0.062f },
    { 2, ParamId::flow, "Flow", 0.0f, 1.0f, 0.4f },
    { 3, ParamId::morphEnable, "Morph", 0.0f, 1.0f, 0.0f },
    { 4, ParamId::morph, "Morph Amount", 0.0f, 1.0f, 0.0f },
    { 5, ParamId::probeX (0), "Probe 1 X", 0.0f, 1.0f, 0.3f },
    { 7, ParamId::probeTarget (0), "Probe 1 Target", TendraMod::none, TendraMod::morph, TendraMod::filterCutoff },
    { 11, ParamId::probeTarget (1), "Probe 2 Target", TendraMod::none, TendraMod::morph, TendraMod::filterMorph },
    { 18, ParamId::probeY (3), "Probe 4 Y", 0.0f, 1.0f, 0.66f },
    { 20, ParamId::probeDepth (3), "Probe 4 Depth", -1.0f, 1.0f, 0.0f },
    { 21, ParamId::edgeConn (0), "Edge 1 Link", TendraMod::linkOff, TendraMod::linkP3P4, TendraMod::linkOff },
    { 22, ParamId::edgeRead (0), "Edge 1 Read", TendraMod::readAverage, TendraMod::readFlow, TendraMod::readAverage },
    { 33, ParamId::edgeBend (2), "Edge 3 Bend", -1.0f, 1.0f, 0.0f },
    { 40, ParamId::edgeDepth (3), "Edge 4 Depth", -1.0f, 1.0f, 0.5f },
    { 41, ParamId::filterEnable, "Filter Enable", 0.0f, 1.0f, 1.0f },
    { 42, ParamId::filtCutoff, "Filter Cutoff", 20.0f, 20000.0f, 1500.0f },
    { 43, ParamId::filtReso, "Filter Resonance", 0.0f, 1.0f, 0.15f },
    { 46, ParamId::grainSize, "Grain Size", 10.0f, 200.0f, 60.0f },
    { 51, ParamId::shiftHz, "Shift", -500.0f, 500.0f, 0.0f },
    { 52, ParamId::shiftMix, "Shift Mix", 0.0f, 1.0f, 1.0f },
    { 54, ParamId::delayTime, "Delay Time", 1.0f, 1000.0f, 350.0f },
    { 56, ParamId::delayDiv, "Delay Division", TendraMod::wholeNote, TendraMod::sixteenthTriplet, TendraMod::quarterNote },
    { 57, ParamId::delayFeedback, "Delay Feedback", 0.0f, 0.95f, 0.35f },
    { 61, ParamId::scanRate (0), "Scan 1 Rate", 0.005f, 1.0f, 0.18f },
    { 70, ParamId::scanDiv (1), "Scan 2 Division", TendraMod::wholeNote, TendraMod::sixteenthTriplet, TendraMod::quarterNote },
    { 71, ParamId::scanRate (2), "Scan 3 Rate", 0.005f, 1.0f, 0.28f },
    { 76, ParamId::proxPair, "Proximity Pair", TendraMod::proximityOff, TendraMod::proximityS2S3, TendraMod::proximityOff },
    { 77, ParamId::proxRange, "Proximity Range", 0.05f, 1.0f, 0.4f },
    { 80, ParamId::envSense, "Env Sensitivity", 0.5f, 16.0f, 2.0f },
    { 82, ParamId::envRelease, "Env Release", 10.0f, 1000.0f, 150.0f },
    { 85, ParamId::reactEnable, "Reactive Enable", 0.0f, 1.0f, 1.0f },
    { 88, ParamId::stereoWidth, "Stereo Width", 0.0f, 2.0f, 1.0f },
    { 92, ParamId::midiOutChan, "MIDI Out Channel", 1.0f, 16.0f, 1.0f },
    { 93, ParamId::midiSourceEnable (0), "Probe 1 MIDI Out", 0.0f, 1.0f, 0.0f },
    { 94, ParamId::midiSourceCc (0), "Probe 1 CC", 0.0f, 127.0f, 20.0f },
    { 115, ParamId::midiSourceEnable (11), "Proximity MIDI Out", 0.0f, 1.0f, 0.0f },
    { 118, ParamId::midiSourceCc (12), "Envelope CC", 0.0f, 127.0f, 32.0f },
    { 119, ParamId::mix, "Mix", 0.0f, 1.0f, 1.0f },
    { 120, ParamId::outputGain, "Output Gain", -24.0f, 24.0f, 0.0f },
    { 121, ParamId::autoGain, "Auto Gain", 0.0f, 1.0f, 0.0f },
    { 122, ParamId::bypass, "Bypass", 0.0f, 1.0f, 0.0f },
    { 123, ParamId::reactAudio, "Audio Paints", 0.0f, 1.0f, 0.0f },
    { 124, ParamId::rain, "Rain", 0.0f, 1.0f, 0.25f },
    { 125, ParamId::restartOnPlay, "Restart on Play", 0.0f, 1.0f, 0.0f },
};
}

TEST (ParameterLayout, HostSeesAllParametersInTableOrder)
{
    TendraAudioProcessor p;
    const auto& all = p.getParameters();
    // 126 parameters, positions 0 to 125, the last sampled row being restartOnPlay at 125.
    ASSERT_EQ (all.size(), 126);

    for (const auto& row : rows)
    {
        auto& param = parameterAt (p, row.position);
        SCOPED_TRACE (row.id);
        EXPECT_EQ (param.getParameterID(), juce::String (row.id));
        // Asking for up to 100 characters means no name is cut short for the comparison.
        EXPECT_EQ (param.getName (100), juce::String (row.name));
        EXPECT_EQ (param.getNormalisableRange().start, row.start);
        EXPECT_EQ (param.getNormalisableRange().end, row.end);
        EXPECT_FLOAT_EQ (plainValue (p, row.id), row.defaultValue);
        EXPECT_EQ (param.getVersionHint(), 1);
        EXPECT_TRUE (param.isAutomatable());
        EXPECT_EQ (param.getLabel(), juce::String());
    }
}

TEST (ParameterLayout, TableAgreesWithPositionsAndFamilies)
{
    TendraAudioProcessor p;
    const auto& table = TendraParams::definitions();
    ASSERT_EQ ((int) table.size(), ParamIndex::count);

    // Every position is checked here, not just the sampled rows.
    for (int i = 0; i < ParamIndex::count; ++i)
        EXPECT_EQ (parameterAt (p, i).getParameterID(), table[(size_t) i].id) << i;

    auto idAt = [&] (int index) { return parameterAt (p, index).getParameterID(); };

    // The family sizes 4, 3 and 13 are written out here and again in the "one past the end" check
    // below, so a family that grows or shrinks changes both.
    for (int n = 0; n < 4; ++n)
    {
        EXPECT_EQ (idAt (ParamIndex::probeX (n)), ParamId::probeX (n));
        EXPECT_EQ (idAt (ParamIndex::probeDepth (n)), ParamId::probeDepth (n));
        EXPECT_EQ (idAt (ParamIndex::edgeConn (n)), ParamId::edgeConn (n));
        EXPECT_EQ (idAt (ParamIndex::edgeDepth (n)), ParamId::edgeDepth (n));
    }
    for (int n = 0; n < 3; ++n)
    {
        EXPECT_EQ (idAt (ParamIndex::scanRate (n)), ParamId::scanRate (n));
        EXPECT_EQ (idAt (ParamIndex::scanDiv (n)), ParamId::scanDiv (n));
    }
    for (int n = 0; n < 13; ++n)
    {
        EXPECT_EQ (idAt (ParamIndex::midiSourceEnable (n)), ParamId::midiSourceEnable (n));
        EXPECT_EQ (idAt (ParamIndex::midiSourceCc (n)), ParamId::midiSourceCc (n));
        // MIDI source controller defaults count up from 20: source 0 at 20, source 12 at 32.
        EXPECT_EQ (plainValue (p, ParamId::midiSourceCc (n)), 20.0f + (float) n);
    }

    // Families are 0-based: one past the end names nothing.
    for (const auto& missing : { ParamId::probeX (4), ParamId::edgeConn (4), ParamId::scanRate (3), ParamId::midiSourceEnable (13) })
        EXPECT_EQ (p.apvts.getParameter (missing), nullptr) << missing;

    // Named index constants point at their own identifiers.
    EXPECT_EQ (idAt (ParamIndex::filtCutoff), ParamId::filtCutoff);
    EXPECT_EQ (idAt (ParamIndex::proxDepth), ParamId::proxDepth);
    EXPECT_EQ (idAt (ParamIndex::envDepth), ParamId::envDepth);
    EXPECT_EQ (idAt (ParamIndex::midiOutChan), ParamId::midiOutChan);
}

TEST (ParameterLayout, ChoiceListsAndSkews)
{
    TendraAudioProcessor p;

    // The choice list's order decides which stored index means which target, so both its text and
    // its order are compared.
    auto* target = dynamic_cast<juce::AudioParameterChoice*> (p.apvts.getParameter (ParamId::envTarget));
    ASSERT_NE (target, nullptr);
    EXPECT_EQ (target->choices, juce::StringArray ({ "None", "Filter Cutoff", "Filter Reso", "Filter Morph", "Grain Size",
                                                     "Grain Mix", "Reverb Size", "Reverb Mix", "Delay Fbk", "Pan", "Width",
                                                     "Volume", "Freq Shift", "Morph" }));

    auto choicesOf = [&] (const juce::String& id) { return dynamic_cast<juce::AudioParameterChoice*> (p.apvts.getParameter (id))->choices; };
    EXPECT_EQ (choicesOf (ParamId::scanDiv (2)), juce::StringArray ({ "1/1", "1/2", "1/4.", "1/4", "1/8.", "1/8", "1/16", "1/16T" }));
    EXPECT_EQ (choicesOf (ParamId::edgeConn (3)), juce::StringArray ({ "Off", "P1-P2", "P1-P3", "P1-P4", "P2-P3", "P2-P4", "P3-P4" }));
    EXPECT_EQ (choicesOf (ParamId::edgeRead (0)), juce::StringArray ({ "Average", "Contrast", "Flow" }));
    EXPECT_EQ (choicesOf (ParamId::proxPair), juce::StringArray ({ "Off", "S1-S2", "S1-S3", "S2-S3" }));

    // Skewed defaults sit where the skew puts them.
    EXPECT_NEAR (p.apvts.getParameter (ParamId::filtCutoff)->getValue(), 0.5217f, 1e-4f);
    EXPECT_NEAR (p.apvts.getParameter (ParamId::delayTime)->getValue(), 0.6566f, 1e-4f);

    struct Skew { juce::String id; float skew, interval; };
    for (auto s : { Skew { ParamId::filtCutoff, 0.25f, 1.0f }, Skew { ParamId::grainSize, 0.5f, 0.1f }, Skew { ParamId::delayTime, 0.4f, 0.1f },
                    Skew { ParamId::scanRate (1), 0.5f, 0.0001f }, Skew { ParamId::envAttack, 0.5f, 0.1f }, Skew { ParamId::feed, 1.0f, 0.0001f } })
    {
        const auto& range = p.apvts.getParameter (s.id)->getNormalisableRange();
        // Skew and interval are compared exactly; feed's skew of 1 is linear. symmetricSkew false
        // means the curve runs from start to end, not out from the middle.
        EXPECT_EQ (range.skew, s.skew) << s.id;
        EXPECT_EQ (range.interval, s.interval) << s.id;
        EXPECT_FALSE (range.symmetricSkew) << s.id;
    }
}

TEST (ParameterLayout, SetParamConvertsClampsAndSnaps)
{
    TendraAudioProcessor p;

    struct Case { juce::String id; float plain, expected; };
    const Case cases[] = {
        { ParamId::probeTarget (0), TendraMod::filterCutoff, TendraMod::filterCutoff },
        { ParamId::delayDiv, TendraMod::quarterNote, TendraMod::quarterNote },
        { ParamId::filtCutoff, 50000.0f, 20000.0f },
        { ParamId::grainSize, -5.0f, 10.0f },
        { ParamId::filtCutoff, 440.0f, 440.0f },   // through the 0.25 skew and back
        { ParamId::delayTime, 120.0f, 120.0f },
        { ParamId::edgeConn (1), TendraMod::linkP1P3 + 0.4f, TendraMod::linkP1P3 }, // choices snap to the nearest item
        { ParamId::edgeConn (1), TendraMod::linkP1P3 + 0.6f, TendraMod::linkP1P4 },
        { ParamId::midiOutChan, 40.0f, 16.0f },
        { ParamId::midiSourceCc (3), 99.7f, 100.0f },
        { ParamId::bypass, 1.0f, 1.0f },
        { ParamId::flow, -1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        // setParam takes a plain value, clamps it into the range and snaps it. For example, cutoff
        // 50000 reads back as 20000 and grain size -5 as 10, while the choice at linkP1P3 + 0.6
        // goes up to the next item and controller 99.7 rounds to 100.
        p.setParam (c.id, c.plain);
        EXPECT_NEAR (plainValue (p, c.id), c.expected, 1e-3f) << c.id << " <- " << c.plain;
    }
}

TEST (ParameterLayout, SetParamIgnoresUnknownIdentifiers)
{
    TendraAudioProcessor p;

    // Counts parameter change notifications; the other override exists because the interface
    // requires it.
    struct Listener : juce::AudioProcessorListener
    {
        int changes = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    } listener;

    p.addListener (&listener);
    juce::MemoryBlock before;
    // The whole state, compared byte for byte, shows that no parameter or other stored value
    // moved.
    p.getStateInformation (before);

    // Three misses: one past the probe family, an empty identifier, and feed's identifier in
    // capitals, which must not match.
    p.setParam (ParamId::probeX (4), 0.5f);
    p.setParam ("", 1.0f);
    p.setParam ("FEED", 0.05f);

    juce::MemoryBlock after;
    p.getStateInformation (after);
    EXPECT_EQ (before, after);
    EXPECT_EQ (listener.changes, 0);

    // A known identifier with a value different from feed's 0.0545 default gives exactly one
    // notification. That shows the zero above meant nothing was set, not that the listener heard
    // nothing.
    p.setParam (ParamId::feed, 0.05f);
    EXPECT_EQ (listener.changes, 1);
    p.removeListener (&listener);
}
