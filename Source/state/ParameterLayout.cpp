/*
 * Builds the parameter table as data, one Definition per parameter in host order, and turns each
 * row into a JUCE parameter for the value tree's layout. Small helpers fill only the fields each
 * kind needs and leave the rest at their defaults. Numbered families are pushed in loops whose
 * inner order must follow the formulas in ParamIndex. The table is built once on first use, and
 * definitions, indexOf and createLayout all share it.
 */
#include "state/ParameterLayout.h"

#include "modulation/ModulationSources.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"
#include "state/ParameterIndex.h"

namespace TendraParams
{
namespace
{
// Makes a continuous parameter: makeParameter turns start, end, step and skew into its
// NormalisableRange, and def is a plain value inside that range.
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

// A switch stores its default as 1 or 0 so it fits the plain-value field, and makeParameter reads
// it back as on when above 0.5.
Definition toggle (juce::String id, juce::String name, bool on = false)
{
    Definition d;
    d.id = std::move (id);
    d.name = std::move (name);
    d.kind = Kind::toggle;
    d.defaultValue = on ? 1.0f : 0.0f;
    return d;
}

// A choice spans item indices 0 to size - 1, so three items give end 2, and def is the default
// item's index, not its text.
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

// min and max are stored as floats in the shared start and end fields and are truncated back to
// int when the parameter is made.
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

// Display names count from 1 while identifiers count from 0: n = 0 with "Probe" and "X" gives
// "Probe 1 X".
juce::String numbered (const char* label, int n, const char* what)
{
    return juce::String (label) + " " + juce::String (n + 1) + " " + what;
}

// Rows are pushed in exactly the positions ParamIndex gives, so a new parameter must go at the
// end, and each family loop must push its members in its formula's offset order.
std::vector<Definition> buildTable()
{
    using namespace TendraMod;
    const auto& targets = targetNames();
    std::vector<Definition> t;
    t.reserve (ParamIndex::count);

    t.push_back (floating (ParamId::feed, "Feed", 0.01f, 0.09f, 0.0001f, 1.0f, 0.0545f));
    t.push_back (floating (ParamId::kill, "Kill", 0.045f, 0.07f, 0.0001f, 1.0f, 0.062f));
    t.push_back (floating (ParamId::flow, "Flow", 0.0f, 1.0f, 0.001f, 1.0f, 0.4f));
    t.push_back (toggle (ParamId::morphEnable, "Morph"));
    t.push_back (floating (ParamId::morph, "Morph Amount", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f));

    // Default positions, targets and depths for each probe, indexed by n in the loop below, so
    // each array must hold at least numProbes entries.
    const float probeX[] = { 0.3f, 0.66f, 0.4f, 0.7f };
    const float probeY[] = { 0.34f, 0.4f, 0.7f, 0.66f };
    const int probeTarget[] = { filterCutoff, filterMorph, none, none };
    const float probeDepth[] = { 0.6f, 0.4f, 0.0f, 0.0f };

    for (int n = 0; n < numProbes; ++n)
    {
        // Each probe pushes X, Y, Target and Depth in that order, matching ParamIndex offsets 5,
        // 6, 7 and 8 plus 4 * n.
        t.push_back (floating (ParamId::probeX (n), numbered ("Probe", n, "X"), 0.0f, 1.0f, 0.0001f, 1.0f, probeX[n]));
        t.push_back (floating (ParamId::probeY (n), numbered ("Probe", n, "Y"), 0.0f, 1.0f, 0.0001f, 1.0f, probeY[n]));
        t.push_back (choice (ParamId::probeTarget (n), numbered ("Probe", n, "Target"), targets, probeTarget[n]));
        t.push_back (floating (ParamId::probeDepth (n), numbered ("Probe", n, "Depth"), -1.0f, 1.0f, 0.001f, 1.0f, probeDepth[n]));
    }

    for (int n = 0; n < numEdges; ++n)
    {
        // Edge rows go Link, Read, Bend, Target and Depth, matching offsets 21 to 25 plus 5 * n;
        // every edge defaults to linkOff and target none.
        t.push_back (choice (ParamId::edgeConn (n), numbered ("Edge", n, "Link"), edgeLinkNames(), linkOff));
        t.push_back (choice (ParamId::edgeRead (n), numbered ("Edge", n, "Read"), edgeReadNames(), readAverage));
        t.push_back (floating (ParamId::edgeBend (n), numbered ("Edge", n, "Bend"), -1.0f, 1.0f, 0.001f, 1.0f, 0.0f));
        t.push_back (choice (ParamId::edgeTarget (n), numbered ("Edge", n, "Target"), targets, none));
        t.push_back (floating (ParamId::edgeDepth (n), numbered ("Edge", n, "Depth"), -1.0f, 1.0f, 0.001f, 1.0f, 0.5f));
    }

    t.push_back (toggle (ParamId::filterEnable, "Filter Enable", true));
    // Skew 0.25 gives the low end more travel: normalised 0.5 maps to 20 + 19980 * 0.5^4 = 1268.75
    // Hz, not the linear 10010 Hz.
    t.push_back (floating (ParamId::filtCutoff, "Filter Cutoff", 20.0f, 20000.0f, 1.0f, 0.25f, 1500.0f));
    t.push_back (floating (ParamId::filtReso, "Filter Resonance", 0.0f, 1.0f, 0.001f, 1.0f, 0.15f));
    t.push_back (floating (ParamId::filtMorph, "Filter Morph", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f));
    t.push_back (toggle (ParamId::grainEnable, "Granular Enable"));
    t.push_back (floating (ParamId::grainSize, "Grain Size", 10.0f, 200.0f, 0.1f, 0.5f, 60.0f));
    t.push_back (floating (ParamId::grainDensity, "Grain Density", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f));
    t.push_back (floating (ParamId::grainSpread, "Grain Spread", 0.0f, 1.0f, 0.001f, 1.0f, 0.3f));
    t.push_back (floating (ParamId::grainMix, "Grain Mix", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f));
    t.push_back (toggle (ParamId::shiftEnable, "Shift Enable"));
    t.push_back (floating (ParamId::shiftHz, "Shift", -500.0f, 500.0f, 0.1f, 1.0f, 0.0f));
    t.push_back (floating (ParamId::shiftMix, "Shift Mix", 0.0f, 1.0f, 0.001f, 1.0f, 1.0f));
    t.push_back (toggle (ParamId::spaceEnable, "Space Enable"));
    t.push_back (floating (ParamId::delayTime, "Delay Time", 1.0f, 1000.0f, 0.1f, 0.4f, 350.0f));
    t.push_back (toggle (ParamId::delaySync, "Delay Sync"));
    t.push_back (choice (ParamId::delayDiv, "Delay Division", divisionNames(), quarterNote));
    t.push_back (floating (ParamId::delayFeedback, "Delay Feedback", 0.0f, 0.95f, 0.001f, 1.0f, 0.35f));
    t.push_back (floating (ParamId::delayMix, "Delay Mix", 0.0f, 1.0f, 0.001f, 1.0f, 0.25f));
    t.push_back (floating (ParamId::reverbSize, "Reverb Size", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f));
    t.push_back (floating (ParamId::reverbMix, "Reverb Mix", 0.0f, 1.0f, 0.001f, 1.0f, 0.25f));

    // Each scan has its own default rate, indexed by n below, so this array must hold an entry for
    // each scan.
    const float scanRate[] = { 0.18f, 0.12f, 0.28f };

    for (int n = 0; n < numScans; ++n)
    {
        // Scan rows go Rate, Target, Depth, Sync and Division, matching offsets 61 to 65 plus 5 *
        // n.
        t.push_back (floating (ParamId::scanRate (n), numbered ("Scan", n, "Rate"), 0.005f, 1.0f, 0.0001f, 0.5f, scanRate[n]));
        t.push_back (choice (ParamId::scanTarget (n), numbered ("Scan", n, "Target"), targets, none));
        t.push_back (floating (ParamId::scanDepth (n), numbered ("Scan", n, "Depth"), -1.0f, 1.0f, 0.001f, 1.0f, 0.5f));
        t.push_back (toggle (ParamId::scanSync (n), numbered ("Scan", n, "Sync")));
        t.push_back (choice (ParamId::scanDiv (n), numbered ("Scan", n, "Division"), divisionNames(), quarterNote));
    }

    t.push_back (choice (ParamId::proxPair, "Proximity Pair", proximityPairNames(), proximityOff));
    t.push_back (floating (ParamId::proxRange, "Proximity Range", 0.05f, 1.0f, 0.001f, 1.0f, 0.4f));
    t.push_back (choice (ParamId::proxTarget, "Proximity Target", targets, none));
    t.push_back (floating (ParamId::proxDepth, "Proximity Depth", -1.0f, 1.0f, 0.001f, 1.0f, 0.5f));
    t.push_back (floating (ParamId::envSense, "Env Sensitivity", 0.5f, 16.0f, 0.01f, 0.5f, 2.0f));
    t.push_back (floating (ParamId::envAttack, "Env Attack", 1.0f, 200.0f, 0.1f, 0.5f, 10.0f));
    t.push_back (floating (ParamId::envRelease, "Env Release", 10.0f, 1000.0f, 0.1f, 0.5f, 150.0f));
    t.push_back (choice (ParamId::envTarget, "Env Target", targets, none));
    t.push_back (floating (ParamId::envDepth, "Env Depth", -1.0f, 1.0f, 0.001f, 1.0f, 0.5f));
    t.push_back (toggle (ParamId::reactEnable, "Reactive Enable", true));
    t.push_back (floating (ParamId::reactAmount, "Reactive Amount", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f));
    t.push_back (toggle (ParamId::stereoEnable, "Stereo Enable"));
    t.push_back (floating (ParamId::stereoWidth, "Stereo Width", 0.0f, 2.0f, 0.001f, 1.0f, 1.0f));
    t.push_back (floating (ParamId::stereoPan, "Stereo Pan", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f));
    t.push_back (toggle (ParamId::midiOutEnable, "MIDI Out"));
    t.push_back (toggle (ParamId::midiOutHighRes, "MIDI Out 14-bit"));
    t.push_back (integer (ParamId::midiOutChan, "MIDI Out Channel", 1, 16, 1));

    // Each source adds its enable switch and then its controller number, the pair that ParamIndex
    // places at 93 + 2 * n and 94 + 2 * n; both display names start with the source's own name.
    for (int n = 0; n < numSources; ++n)
    {
        const auto& source = ModulationSources::name (n);
        t.push_back (toggle (ParamId::midiSourceEnable (n), source + " MIDI Out"));
        t.push_back (integer (ParamId::midiSourceCc (n), source + " CC", 0, 127, ModulationSources::defaultController (n)));
    }

    t.push_back (floating (ParamId::mix, "Mix", 0.0f, 1.0f, 0.001f, 1.0f, 1.0f));
    t.push_back (floating (ParamId::outputGain, "Output Gain", -24.0f, 24.0f, 0.1f, 1.0f, 0.0f));
    t.push_back (toggle (ParamId::autoGain, "Auto Gain"));
    t.push_back (toggle (ParamId::bypass, "Bypass"));

    // Added later, so after every parameter hosts already know. A state saved before
    // they existed loads Rain at 0 (StatePersistence): old sessions sound as they did.
    t.push_back (toggle (ParamId::reactAudio, "Audio Paints"));
    t.push_back (floating (ParamId::rain, "Rain", 0.0f, 1.0f, 0.001f, 1.0f, 0.25f));
    t.push_back (toggle (ParamId::restartOnPlay, "Restart on Play"));

    // Debug-only check of the total against ParamIndex::count; the positions of single rows stay
    // correct only through the push order above.
    jassert ((int) t.size() == ParamIndex::count);
    return t;
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const Definition& d)
{
    const juce::ParameterID pid { d.id, 1 };

    // Toggles, choices and integers return from inside the switch; the floating kind breaks out,
    // so the float parameter is made after it and every path returns a value.
    switch (d.kind)
    {
        case Kind::toggle:
            return std::make_unique<juce::AudioParameterBool> (pid, d.name, d.defaultValue > 0.5f);
        case Kind::choice:
            // The stored default is cast back to an item index, so a choice's default must be a
            // whole number.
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

// A function-local static is initialised once, on the first call, and C++ makes that
// initialisation thread-safe; every later call returns the same table.
const std::vector<Definition>& definitions()
{
    static const std::vector<Definition> table = buildTable();
    return table;
}

// Searches the 126 rows in order, comparing identifiers exactly; it returns the first match, or -1
// for an unknown or misspelt identifier.
int indexOf (const juce::String& id)
{
    const auto& all = definitions();

    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].id == id)
            return (int) i;

    return -1;
}

// Adds parameters in table order, which is both the order the host lists them and the positions
// ParamIndex names.
juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& d : definitions())
        layout.add (makeParameter (d));

    return layout;
}
}
