/*
 * Checks the factory preset bank and how applyPreset writes a preset into a processor. A preset
 * sets the parameters it lists, returns every other parameter to its default and replaces all
 * three scan paths, so the tests first scramble the processor with makeDirty and then compare
 * every parameter and path against the preset. Other tests check the shapes of particular paths,
 * that applying gives the same patch from any earlier state, that bad indices and unknown
 * identifiers are ignored, and that the field is left untouched.
 */
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "presets/TendraPresets.h"
#include "support/PatchValues.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

#include <map>

namespace
{
// Reads the value in the parameter's own range, not the normalized 0..1 one, which is why defaults
// are converted with convertFrom0to1 before comparison.
float plain (TendraAudioProcessor& p, const juce::String& id) { return plainValue (p, id); }

// Values the patch holds for every parameter, and the paths.
struct PatchSeen
{
    // Taken at construction, so comparing with a later PatchSeen shows whether anything in between
    // changed a parameter or any of the three paths.
    explicit PatchSeen (TendraAudioProcessor& p) : values (allParameterValues (p)), paths (p.getScanPaths()) {}

    bool operator== (const PatchSeen& other) const { return values == other.values && paths == other.paths; }

    std::map<juce::String, float> values;
    std::array<std::vector<ScanPoint>, 3> paths;
};

// Moves the processor away from defaults in ways a preset must undo: a random patch, flags
// switched on, a link on edge 2 and a two-point third path. The fixed seed 99 makes the scramble
// the same on every run.
void makeDirty (TendraAudioProcessor& p)
{
    juce::Random random (99);
    p.randomizePatch (false, false, false, false, random);
    p.setParam (ParamId::midiOutEnable, 1.0f);
    p.setParam (ParamId::bypass, 1.0f);
    p.setParam (ParamId::mix, 0.3f);
    p.setParam (ParamId::edgeConn (2), TendraMod::linkP2P3);
    p.setScanPathFromString (2, "0.1,0.1;0.9,0.9");
}
}

TEST (TendraPresets, BankNamesInOrder)
{
    const auto& bank = TendraPresets::all();
    const char* names[] = { "Drift Filter", "Tidal Reverb", "Granular Cloud", "Proximity Pulse",
                            "Shimmer Shift", "Stereo Bloom", "Spectral Wash", "Mitosis Stutter" };
    ASSERT_EQ (bank.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ (bank[i].name, juce::String (names[i]));
    // all() returns the same object on every call, so the bank is built once and references to it
    // stay valid.
    EXPECT_EQ (&bank, &TendraPresets::all());
}

TEST (TendraPresets, EachPresetGivesItsValuesAndDefaultsElsewhere)
{
    const auto& bank = TendraPresets::all();

    for (int index = 0; index < (int) bank.size(); ++index)
    {
        const auto& preset = bank[(size_t) index];
        SCOPED_TRACE (preset.name);
        TendraAudioProcessor p;
        makeDirty (p);
        p.applyPreset (index);

        std::map<juce::String, float> listed (preset.params.begin(), preset.params.end());

        for (auto* parameter : p.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            const auto id = ranged->getParameterID();
            const auto it = listed.find (id);
            // Parameters the preset leaves out must come back at their default, converted to the
            // plain range so both sides are in the same units.
            const float expected = it != listed.end() ? it->second
                                                      : ranged->convertFrom0to1 (ranged->getDefaultValue());
            // The tolerance grows with the value: for a cutoff of 800 it is 0.08, while anything
            // of magnitude 1 or less gets 1e-4.
            EXPECT_NEAR (plain (p, id), expected, 1e-4f * std::max (1.0f, std::abs (expected))) << id;
        }

        for (int n = 0; n < 3; ++n)
        {
            EXPECT_EQ (p.getScanPath (n), preset.scans[(size_t) n]) << n;
            // A slot with a path reports 96 active table entries and an empty slot reports none.
            EXPECT_EQ (p.scanTables.activeCount (n), preset.scans[(size_t) n].empty() ? 0 : 96) << n;
        }
    }
}

TEST (TendraPresets, PathShapes)
{
    TendraAudioProcessor p;

    p.applyPreset (3); // "Proximity Pulse"
    ASSERT_EQ (p.getScanPath (0).size(), 48u);
    ASSERT_EQ (p.getScanPath (1).size(), 48u);
    EXPECT_TRUE (p.getScanPath (2).empty());
    EXPECT_EQ (p.scanPathToString (0).upToFirstOccurrenceOf (";", false, false), "0.5100,0.5000");
    EXPECT_EQ (p.scanPathToString (1).upToFirstOccurrenceOf (";", false, false), "0.8100,0.5000");
    EXPECT_NEAR (p.getScanPath (0)[12].x, 0.35f, 1e-6f); // a quarter turn round: straight below the centre
    EXPECT_NEAR (p.getScanPath (0)[12].y, 0.66f, 1e-6f);
    // The last of 48 points sits at 47/48 of a full turn, one step short of the start, so the ring
    // does not repeat its first point.
    EXPECT_NEAR (p.getScanPath (0).back().x, 0.35f + 0.16f * std::cos (47.0f * 6.2831855f / 48.0f), 1e-6f);

    p.applyPreset (4); // "Shimmer Shift"
    EXPECT_EQ (p.scanPathToString (0), "0.1500,0.3500;0.2667,0.6500;0.3833,0.3500;0.5000,0.6500;"
                                       "0.6167,0.3500;0.7333,0.6500;0.8500,0.3500");
    EXPECT_TRUE (p.getScanPath (1).empty());

    p.applyPreset (0); // "Drift Filter" has no paths: all three cleared, the space back off
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE (p.getScanPath (n).empty());
    EXPECT_EQ (plain (p, ParamId::spaceEnable), 0.0f);
}

TEST (TendraPresets, ApplyingTwiceGivesTheSamePatch)
{
    TendraAudioProcessor p;
    p.applyPreset (5);
    const PatchSeen first (p);

    p.applyPreset (1);
    makeDirty (p);
    p.applyPreset (5);
    EXPECT_TRUE (PatchSeen (p) == first);
    EXPECT_EQ (plain (p, ParamId::probeTarget (0)), TendraMod::width);
    EXPECT_EQ (plain (p, ParamId::probeTarget (1)), TendraMod::pan);
    EXPECT_EQ (plain (p, ParamId::probeTarget (2)), TendraMod::none);
    // Checked after makeDirty, so a zero depth here comes from the preset, not from what was left
    // before.
    EXPECT_EQ (plain (p, ParamId::probeDepth (3)), 0.0f);
}

TEST (TendraPresets, BadIndicesAndUnknownIdentifiersAreIgnored)
{
    TendraAudioProcessor p;
    makeDirty (p);
    const PatchSeen dirty (p);

    for (int bad : { -1, 8, 1000 })
    {
        p.applyPreset (bad);
        EXPECT_TRUE (PatchSeen (p) == dirty) << bad;
    }

    // An out-of-range probe index and an empty identifier sit between two real identifiers, which
    // must still be applied around them.
    TendraPresets::Preset broken { "Broken", { { ParamId::probeX (9), 0.5f }, { ParamId::filtCutoff, 800.0f }, { "", 1.0f }, { ParamId::flow, 0.7f } }, {} };
    p.applyPreset (broken);
    EXPECT_NEAR (plain (p, ParamId::filtCutoff), 800.0f, 1e-3f);
    EXPECT_NEAR (plain (p, ParamId::flow), 0.7f, 1e-6f);
    EXPECT_EQ (plain (p, ParamId::bypass), 0.0f);
    // The unknown identifiers add no parameters: the count stays at 126.
    EXPECT_EQ (p.getParameters().size(), 126);
}

TEST (TendraPresets, ApplyingLeavesTheFieldAlone)
{
    TendraAudioProcessor p;
    const auto field = p.field.v;
    // Lowered first, so the check below shows that applying a preset raises no reseed.
    p.reseed.withdraw();
    p.applyPreset (6);
    EXPECT_EQ (p.field.v, field);
    EXPECT_FALSE (p.reseed.isRaised());
}
