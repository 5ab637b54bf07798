#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "state/ParameterIndex.h"
#include "state/ParameterLayout.h"

namespace
{
juce::RangedAudioParameter& parameterAt (TendraAudioProcessor& p, int index)
{
    return *dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[index]);
}

float plainValue (TendraAudioProcessor& p, const juce::String& id)
{
    return p.apvts.getRawParameterValue (id)->load();
}

struct Row
{
    int position;
    const char* id;
    const char* name;
    float start, end, defaultValue;
};

// A sample of rows covering every kind, every family boundary and every skewed range.
const Row rows[] = {
    { 0, "feed", "Feed", 0.01f, 0.09f, 0.0545f },
    { 1, "kill", "Kill", 0.045f, 0.07f, 0.062f },
    { 2, "flow", "Flow", 0.0f, 1.0f, 0.4f },
    { 3, "morphEnable", "Morph", 0.0f, 1.0f, 0.0f },
    { 4, "morph", "Morph Amount", 0.0f, 1.0f, 0.0f },
    { 5, "p0x", "Probe 1 X", 0.0f, 1.0f, 0.3f },
    { 7, "p0target", "Probe 1 Target", 0.0f, 13.0f, 1.0f },
    { 11, "p1target", "Probe 2 Target", 0.0f, 13.0f, 3.0f },
    { 18, "p3y", "Probe 4 Y", 0.0f, 1.0f, 0.66f },
    { 20, "p3depth", "Probe 4 Depth", -1.0f, 1.0f, 0.0f },
    { 21, "e0conn", "Edge 1 Link", 0.0f, 6.0f, 0.0f },
    { 22, "e0read", "Edge 1 Read", 0.0f, 2.0f, 0.0f },
    { 33, "e2bend", "Edge 3 Bend", -1.0f, 1.0f, 0.0f },
    { 40, "e3depth", "Edge 4 Depth", -1.0f, 1.0f, 0.5f },
    { 41, "filterEnable", "Filter Enable", 0.0f, 1.0f, 1.0f },
    { 42, "filtCutoff", "Filter Cutoff", 20.0f, 20000.0f, 1500.0f },
    { 43, "filtReso", "Filter Resonance", 0.0f, 1.0f, 0.15f },
    { 46, "grainSize", "Grain Size", 10.0f, 200.0f, 60.0f },
    { 51, "shiftHz", "Shift", -500.0f, 500.0f, 0.0f },
    { 52, "shiftMix", "Shift Mix", 0.0f, 1.0f, 1.0f },
    { 54, "delayTime", "Delay Time", 1.0f, 1000.0f, 350.0f },
    { 56, "delayDiv", "Delay Division", 0.0f, 7.0f, 3.0f },
    { 57, "delayFeedback", "Delay Feedback", 0.0f, 0.95f, 0.35f },
    { 61, "s0rate", "Scan 1 Rate", 0.005f, 1.0f, 0.18f },
    { 70, "s1div", "Scan 2 Division", 0.0f, 7.0f, 3.0f },
    { 71, "s2rate", "Scan 3 Rate", 0.005f, 1.0f, 0.28f },
    { 76, "proxPair", "Proximity Pair", 0.0f, 3.0f, 0.0f },
    { 77, "proxRange", "Proximity Range", 0.05f, 1.0f, 0.4f },
    { 80, "envSense", "Env Sensitivity", 0.5f, 16.0f, 2.0f },
    { 82, "envRelease", "Env Release", 10.0f, 1000.0f, 150.0f },
    { 85, "reactEnable", "Reactive Enable", 0.0f, 1.0f, 1.0f },
    { 88, "stereoWidth", "Stereo Width", 0.0f, 2.0f, 1.0f },
    { 92, "midiOutChan", "MIDI Out Channel", 1.0f, 16.0f, 1.0f },
    { 93, "mo0en", "Probe 1 MIDI Out", 0.0f, 1.0f, 0.0f },
    { 94, "mo0cc", "Probe 1 CC", 0.0f, 127.0f, 20.0f },
    { 115, "mo11en", "Proximity MIDI Out", 0.0f, 1.0f, 0.0f },
    { 118, "mo12cc", "Envelope CC", 0.0f, 127.0f, 32.0f },
    { 119, "mix", "Mix", 0.0f, 1.0f, 1.0f },
    { 120, "outputGain", "Output Gain", -24.0f, 24.0f, 0.0f },
    { 121, "autoGain", "Auto Gain", 0.0f, 1.0f, 0.0f },
    { 122, "bypass", "Bypass", 0.0f, 1.0f, 0.0f },
};
}

TEST (ParameterLayout, HostSeesAllParametersInTableOrder)
{
    TendraAudioProcessor p;
    const auto& all = p.getParameters();
    ASSERT_EQ (all.size(), 123);

    for (const auto& row : rows)
    {
        auto& param = parameterAt (p, row.position);
        SCOPED_TRACE (row.id);
        EXPECT_EQ (param.getParameterID(), juce::String (row.id));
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

    for (int i = 0; i < ParamIndex::count; ++i)
        EXPECT_EQ (parameterAt (p, i).getParameterID(), table[(size_t) i].id) << i;

    auto idAt = [&] (int index) { return parameterAt (p, index).getParameterID(); };

    for (int n = 0; n < 4; ++n)
    {
        EXPECT_EQ (idAt (ParamIndex::probeX (n)), "p" + juce::String (n) + "x");
        EXPECT_EQ (idAt (ParamIndex::probeDepth (n)), "p" + juce::String (n) + "depth");
        EXPECT_EQ (idAt (ParamIndex::edgeConn (n)), "e" + juce::String (n) + "conn");
        EXPECT_EQ (idAt (ParamIndex::edgeDepth (n)), "e" + juce::String (n) + "depth");
    }
    for (int n = 0; n < 3; ++n)
    {
        EXPECT_EQ (idAt (ParamIndex::scanRate (n)), "s" + juce::String (n) + "rate");
        EXPECT_EQ (idAt (ParamIndex::scanDiv (n)), "s" + juce::String (n) + "div");
    }
    for (int n = 0; n < 13; ++n)
    {
        EXPECT_EQ (idAt (ParamIndex::midiSourceEnable (n)), "mo" + juce::String (n) + "en");
        EXPECT_EQ (idAt (ParamIndex::midiSourceCc (n)), "mo" + juce::String (n) + "cc");
        EXPECT_EQ (plainValue (p, "mo" + juce::String (n) + "cc"), 20.0f + (float) n);
    }

    // Families are 0-based: one past the end names nothing.
    for (auto* missing : { "p4x", "e4conn", "s3rate", "mo13en" })
        EXPECT_EQ (p.apvts.getParameter (missing), nullptr) << missing;

    // Named index constants point at their own identifiers.
    EXPECT_EQ (idAt (ParamIndex::filtCutoff), "filtCutoff");
    EXPECT_EQ (idAt (ParamIndex::proxDepth), "proxDepth");
    EXPECT_EQ (idAt (ParamIndex::envDepth), "envDepth");
    EXPECT_EQ (idAt (ParamIndex::midiOutChan), "midiOutChan");
}

TEST (ParameterLayout, ChoiceListsAndSkews)
{
    TendraAudioProcessor p;

    auto* target = dynamic_cast<juce::AudioParameterChoice*> (p.apvts.getParameter ("envTarget"));
    ASSERT_NE (target, nullptr);
    EXPECT_EQ (target->choices, juce::StringArray ({ "None", "Filter Cutoff", "Filter Reso", "Filter Morph", "Grain Size",
                                                     "Grain Mix", "Reverb Size", "Reverb Mix", "Delay Fbk", "Pan", "Width",
                                                     "Volume", "Freq Shift", "Morph" }));

    auto choicesOf = [&] (const char* id) { return dynamic_cast<juce::AudioParameterChoice*> (p.apvts.getParameter (id))->choices; };
    EXPECT_EQ (choicesOf ("s2div"), juce::StringArray ({ "1/1", "1/2", "1/4.", "1/4", "1/8.", "1/8", "1/16", "1/16T" }));
    EXPECT_EQ (choicesOf ("e3conn"), juce::StringArray ({ "Off", "P1-P2", "P1-P3", "P1-P4", "P2-P3", "P2-P4", "P3-P4" }));
    EXPECT_EQ (choicesOf ("e0read"), juce::StringArray ({ "Average", "Contrast", "Flow" }));
    EXPECT_EQ (choicesOf ("proxPair"), juce::StringArray ({ "Off", "S1-S2", "S1-S3", "S2-S3" }));

    // Skewed defaults sit where the skew puts them.
    EXPECT_NEAR (p.apvts.getParameter ("filtCutoff")->getValue(), 0.5217f, 1e-4f);
    EXPECT_NEAR (p.apvts.getParameter ("delayTime")->getValue(), 0.6566f, 1e-4f);

    struct Skew { const char* id; float skew, interval; };
    for (auto s : { Skew { "filtCutoff", 0.25f, 1.0f }, Skew { "grainSize", 0.5f, 0.1f }, Skew { "delayTime", 0.4f, 0.1f },
                    Skew { "s1rate", 0.5f, 0.0001f }, Skew { "envAttack", 0.5f, 0.1f }, Skew { "feed", 1.0f, 0.0001f } })
    {
        const auto& range = p.apvts.getParameter (s.id)->getNormalisableRange();
        EXPECT_EQ (range.skew, s.skew) << s.id;
        EXPECT_EQ (range.interval, s.interval) << s.id;
        EXPECT_FALSE (range.symmetricSkew) << s.id;
    }
}

TEST (ParameterLayout, SetParamConvertsClampsAndSnaps)
{
    TendraAudioProcessor p;

    struct Case { const char* id; float plain, expected; };
    const Case cases[] = {
        { "p0target", 1.0f, 1.0f },         // "Filter Cutoff"
        { "delayDiv", 3.0f, 3.0f },         // "1/4"
        { "filtCutoff", 50000.0f, 20000.0f },
        { "grainSize", -5.0f, 10.0f },
        { "filtCutoff", 440.0f, 440.0f },   // through the 0.25 skew and back
        { "delayTime", 120.0f, 120.0f },
        { "e1conn", 2.4f, 2.0f },           // choices snap to the nearest item
        { "e1conn", 2.6f, 3.0f },
        { "midiOutChan", 40.0f, 16.0f },
        { "mo3cc", 99.7f, 100.0f },
        { "bypass", 1.0f, 1.0f },
        { "flow", -1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        p.setParam (c.id, c.plain);
        EXPECT_NEAR (plainValue (p, c.id), c.expected, 1e-3f) << c.id << " <- " << c.plain;
    }
}

TEST (ParameterLayout, SetParamIgnoresUnknownIdentifiers)
{
    TendraAudioProcessor p;

    struct Listener : juce::AudioProcessorListener
    {
        int changes = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    } listener;

    p.addListener (&listener);
    juce::MemoryBlock before;
    p.getStateInformation (before);

    p.setParam ("p4x", 0.5f);
    p.setParam ("", 1.0f);
    p.setParam ("FEED", 0.05f);

    juce::MemoryBlock after;
    p.getStateInformation (after);
    EXPECT_EQ (before, after);
    EXPECT_EQ (listener.changes, 0);

    p.setParam ("feed", 0.05f);
    EXPECT_EQ (listener.changes, 1);
    p.removeListener (&listener);
}
