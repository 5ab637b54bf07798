#include "state/ParameterLayout.h"

#include "modulation/TendraMod.h"
#include "state/ParameterIndex.h"

namespace TendraParams
{
namespace
{
Definition floating (juce::String id, juce::String name, float start, float end, float step, float skew, float def)
{
    Definition d;
    d.id = std::move (id);
    d.name = std::move (name);
    d.kind = Kind::floating;
    d.start = start;
    d.end = end;
    d.step = step;
    d.skew = skew;
    d.defaultValue = def;
    return d;
}

Definition toggle (juce::String id, juce::String name, bool on = false)
{
    Definition d;
    d.id = std::move (id);
    d.name = std::move (name);
    d.kind = Kind::toggle;
    d.defaultValue = on ? 1.0f : 0.0f;
    return d;
}

Definition choice (juce::String id, juce::String name, const juce::StringArray& items, int def)
{
    Definition d;
    d.id = std::move (id);
    d.name = std::move (name);
    d.kind = Kind::choice;
    d.choices = items;
    d.start = 0.0f;
    d.end = (float) (items.size() - 1);
    d.defaultValue = (float) def;
    return d;
}

Definition integer (juce::String id, juce::String name, int min, int max, int def)
{
    Definition d;
    d.id = std::move (id);
    d.name = std::move (name);
    d.kind = Kind::integer;
    d.start = (float) min;
    d.end = (float) max;
    d.defaultValue = (float) def;
    return d;
}

juce::String family (const char* prefix, int n, const char* suffix)
{
    return juce::String (prefix) + juce::String (n) + suffix;
}

juce::String numbered (const char* label, int n, const char* what)
{
    return juce::String (label) + " " + juce::String (n + 1) + " " + what;
}

std::vector<Definition> buildTable()
{
    using namespace TendraMod;
    const auto& targets = targetNames();
    std::vector<Definition> t;
    t.reserve (ParamIndex::count);

    t.push_back (floating ("feed", "Feed", 0.01f, 0.09f, 0.0001f, 1.0f, 0.0545f));
    t.push_back (floating ("kill", "Kill", 0.045f, 0.07f, 0.0001f, 1.0f, 0.062f));
    t.push_back (floating ("flow", "Flow", 0.0f, 1.0f, 0.001f, 1.0f, 0.4f));
    t.push_back (toggle ("morphEnable", "Morph"));
    t.push_back (floating ("morph", "Morph Amount", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f));

    const float probeX[] = { 0.3f, 0.66f, 0.4f, 0.7f };
    const float probeY[] = { 0.34f, 0.4f, 0.7f, 0.66f };
    const int probeTarget[] = { filterCutoff, filterMorph, none, none };
    const float probeDepth[] = { 0.6f, 0.4f, 0.0f, 0.0f };

    for (int n = 0; n < numProbes; ++n)
    {
        t.push_back (floating (family ("p", n, "x"), numbered ("Probe", n, "X"), 0.0f, 1.0f, 0.0001f, 1.0f, probeX[n]));
        t.push_back (floating (family ("p", n, "y"), numbered ("Probe", n, "Y"), 0.0f, 1.0f, 0.0001f, 1.0f, probeY[n]));
        t.push_back (choice (family ("p", n, "target"), numbered ("Probe", n, "Target"), targets, probeTarget[n]));
        t.push_back (floating (family ("p", n, "depth"), numbered ("Probe", n, "Depth"), -1.0f, 1.0f, 0.001f, 1.0f, probeDepth[n]));
    }

    for (int n = 0; n < numEdges; ++n)
    {
        t.push_back (choice (family ("e", n, "conn"), numbered ("Edge", n, "Link"), edgeLinkNames(), 0));
        t.push_back (choice (family ("e", n, "read"), numbered ("Edge", n, "Read"), edgeReadNames(), 0));
        t.push_back (floating (family ("e", n, "bend"), numbered ("Edge", n, "Bend"), -1.0f, 1.0f, 0.001f, 1.0f, 0.0f));
        t.push_back (choice (family ("e", n, "target"), numbered ("Edge", n, "Target"), targets, none));
        t.push_back (floating (family ("e", n, "depth"), numbered ("Edge", n, "Depth"), -1.0f, 1.0f, 0.001f, 1.0f, 0.5f));
    }

    t.push_back (toggle ("filterEnable", "Filter Enable", true));
    t.push_back (floating ("filtCutoff", "Filter Cutoff", 20.0f, 20000.0f, 1.0f, 0.25f, 1500.0f));
    t.push_back (floating ("filtReso", "Filter Resonance", 0.0f, 1.0f, 0.001f, 1.0f, 0.15f));
    t.push_back (floating ("filtMorph", "Filter Morph", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f));
    t.push_back (toggle ("grainEnable", "Granular Enable"));
    t.push_back (floating ("grainSize", "Grain Size", 10.0f, 200.0f, 0.1f, 0.5f, 60.0f));
    t.push_back (floating ("grainDensity", "Grain Density", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f));
    t.push_back (floating ("grainSpread", "Grain Spread", 0.0f, 1.0f, 0.001f, 1.0f, 0.3f));
    t.push_back (floating ("grainMix", "Grain Mix", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f));
    t.push_back (toggle ("shiftEnable", "Shift Enable"));
    t.push_back (floating ("shiftHz", "Shift", -500.0f, 500.0f, 0.1f, 1.0f, 0.0f));
    t.push_back (floating ("shiftMix", "Shift Mix", 0.0f, 1.0f, 0.001f, 1.0f, 1.0f));
    t.push_back (toggle ("spaceEnable", "Space Enable"));
    t.push_back (floating ("delayTime", "Delay Time", 1.0f, 1000.0f, 0.1f, 0.4f, 350.0f));
    t.push_back (toggle ("delaySync", "Delay Sync"));
    t.push_back (choice ("delayDiv", "Delay Division", divisionNames(), 3));
    t.push_back (floating ("delayFeedback", "Delay Feedback", 0.0f, 0.95f, 0.001f, 1.0f, 0.35f));
    t.push_back (floating ("delayMix", "Delay Mix", 0.0f, 1.0f, 0.001f, 1.0f, 0.25f));
    t.push_back (floating ("reverbSize", "Reverb Size", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f));
    t.push_back (floating ("reverbMix", "Reverb Mix", 0.0f, 1.0f, 0.001f, 1.0f, 0.25f));

    const float scanRate[] = { 0.18f, 0.12f, 0.28f };

    for (int n = 0; n < numScans; ++n)
    {
        t.push_back (floating (family ("s", n, "rate"), numbered ("Scan", n, "Rate"), 0.005f, 1.0f, 0.0001f, 0.5f, scanRate[n]));
        t.push_back (choice (family ("s", n, "target"), numbered ("Scan", n, "Target"), targets, none));
        t.push_back (floating (family ("s", n, "depth"), numbered ("Scan", n, "Depth"), -1.0f, 1.0f, 0.001f, 1.0f, 0.5f));
        t.push_back (toggle (family ("s", n, "sync"), numbered ("Scan", n, "Sync")));
        t.push_back (choice (family ("s", n, "div"), numbered ("Scan", n, "Division"), divisionNames(), 3));
    }

    t.push_back (choice ("proxPair", "Proximity Pair", proximityPairNames(), 0));
    t.push_back (floating ("proxRange", "Proximity Range", 0.05f, 1.0f, 0.001f, 1.0f, 0.4f));
    t.push_back (choice ("proxTarget", "Proximity Target", targets, none));
    t.push_back (floating ("proxDepth", "Proximity Depth", -1.0f, 1.0f, 0.001f, 1.0f, 0.5f));
    t.push_back (floating ("envSense", "Env Sensitivity", 0.5f, 16.0f, 0.01f, 0.5f, 2.0f));
    t.push_back (floating ("envAttack", "Env Attack", 1.0f, 200.0f, 0.1f, 0.5f, 10.0f));
    t.push_back (floating ("envRelease", "Env Release", 10.0f, 1000.0f, 0.1f, 0.5f, 150.0f));
    t.push_back (choice ("envTarget", "Env Target", targets, none));
    t.push_back (floating ("envDepth", "Env Depth", -1.0f, 1.0f, 0.001f, 1.0f, 0.5f));
    t.push_back (toggle ("reactEnable", "Reactive Enable", true));
    t.push_back (floating ("reactAmount", "Reactive Amount", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f));
    t.push_back (toggle ("stereoEnable", "Stereo Enable"));
    t.push_back (floating ("stereoWidth", "Stereo Width", 0.0f, 2.0f, 0.001f, 1.0f, 1.0f));
    t.push_back (floating ("stereoPan", "Stereo Pan", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f));
    t.push_back (toggle ("midiOutEnable", "MIDI Out"));
    t.push_back (toggle ("midiOutHighRes", "MIDI Out 14-bit"));
    t.push_back (integer ("midiOutChan", "MIDI Out Channel", 1, 16, 1));

    for (int n = 0; n < numSources; ++n)
    {
        const auto& source = sourceNames()[n];
        t.push_back (toggle (family ("mo", n, "en"), source + " MIDI Out"));
        t.push_back (integer (family ("mo", n, "cc"), source + " CC", 0, 127, 20 + n));
    }

    t.push_back (floating ("mix", "Mix", 0.0f, 1.0f, 0.001f, 1.0f, 1.0f));
    t.push_back (floating ("outputGain", "Output Gain", -24.0f, 24.0f, 0.1f, 1.0f, 0.0f));
    t.push_back (toggle ("autoGain", "Auto Gain"));
    t.push_back (toggle ("bypass", "Bypass"));

    jassert ((int) t.size() == ParamIndex::count);
    return t;
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const Definition& d)
{
    const juce::ParameterID pid { d.id, 1 };

    switch (d.kind)
    {
        case Kind::toggle:
            return std::make_unique<juce::AudioParameterBool> (pid, d.name, d.defaultValue > 0.5f);
        case Kind::choice:
            return std::make_unique<juce::AudioParameterChoice> (pid, d.name, d.choices, (int) d.defaultValue);
        case Kind::integer:
            return std::make_unique<juce::AudioParameterInt> (pid, d.name, (int) d.start, (int) d.end, (int) d.defaultValue);
        case Kind::floating:
            break;
    }

    return std::make_unique<juce::AudioParameterFloat> (pid, d.name,
                                                        juce::NormalisableRange<float> (d.start, d.end, d.step, d.skew),
                                                        d.defaultValue);
}
}

const std::vector<Definition>& definitions()
{
    static const std::vector<Definition> table = buildTable();
    return table;
}

juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& d : definitions())
        layout.add (makeParameter (d));

    return layout;
}
}
