/*
 * Guards the three ways a parameter is named: ParamIndex position constants, ParamId identifier
 * texts and the TendraParams definition table. everyPosition pairs each position with its
 * identifier, including each member of the numbered probe, edge, scan and MIDI-source families.
 * The first test checks these pairs against the table and that they cover all ParamIndex::count
 * positions exactly once. The others pin sample identifier texts and check factory presets against
 * the table's ranges and kinds.
 */
#include <gtest/gtest.h>

#include "modulation/TendraMod.h"
#include "presets/TendraPresets.h"
#include "state/ParameterIds.h"
#include "state/ParameterIndex.h"
#include "state/ParameterLayout.h"

#include <cmath>
#include <set>

namespace
{
// One expected pairing: a table position and the identifier the table must hold there.
struct Named
{
    int position;
    juce::String id;
};

// Every position constant of ParamIndex beside the identifier it must point at.
std::vector<Named> everyPosition()
{
    namespace at = ParamIndex;
    namespace id = ParamId;

    std::vector<Named> all {
        { at::feed, id::feed }, { at::kill, id::kill }, { at::flow, id::flow },
        { at::morphEnable, id::morphEnable }, { at::morph, id::morph },
        { at::filterEnable, id::filterEnable }, { at::filtCutoff, id::filtCutoff }, { at::filtReso, id::filtReso },
        { at::filtMorph, id::filtMorph }, { at::grainEnable, id::grainEnable }, { at::grainSize, id::grainSize },
        { at::grainDensity, id::grainDensity }, { at::grainSpread, id::grainSpread }, { at::grainMix, id::grainMix },
        { at::shiftEnable, id::shiftEnable }, { at::shiftHz, id::shiftHz }, { at::shiftMix, id::shiftMix },
        { at::spaceEnable, id::spaceEnable }, { at::delayTime, id::delayTime }, { at::delaySync, id::delaySync },
        { at::delayDiv, id::delayDiv }, { at::delayFeedback, id::delayFeedback }, { at::delayMix, id::delayMix },
        { at::reverbSize, id::reverbSize }, { at::reverbMix, id::reverbMix },
        { at::proxPair, id::proxPair }, { at::proxRange, id::proxRange }, { at::proxTarget, id::proxTarget },
        { at::proxDepth, id::proxDepth }, { at::envSense, id::envSense }, { at::envAttack, id::envAttack },
        { at::envRelease, id::envRelease }, { at::envTarget, id::envTarget }, { at::envDepth, id::envDepth },
        { at::reactEnable, id::reactEnable }, { at::reactAmount, id::reactAmount },
        { at::stereoEnable, id::stereoEnable }, { at::stereoWidth, id::stereoWidth }, { at::stereoPan, id::stereoPan },
        { at::midiOutEnable, id::midiOutEnable }, { at::midiOutHighRes, id::midiOutHighRes },
        { at::midiOutChan, id::midiOutChan }, { at::mix, id::mix }, { at::outputGain, id::outputGain },
        { at::autoGain, id::autoGain }, { at::bypass, id::bypass },
        { at::reactAudio, id::reactAudio }, { at::rain, id::rain }, { at::restartOnPlay, id::restartOnPlay },
    };

    // Family members add four, five, four and two entries per n, and the family sizes come from
    // TendraMod.
    for (int n = 0; n < TendraMod::numProbes; ++n)
        all.insert (all.end(), { { at::probeX (n), id::probeX (n) }, { at::probeY (n), id::probeY (n) },
                                 { at::probeTarget (n), id::probeTarget (n) }, { at::probeDepth (n), id::probeDepth (n) } });

    for (int n = 0; n < TendraMod::numEdges; ++n)
        all.insert (all.end(), { { at::edgeConn (n), id::edgeConn (n) }, { at::edgeRead (n), id::edgeRead (n) },
                                 { at::edgeBend (n), id::edgeBend (n) }, { at::edgeTarget (n), id::edgeTarget (n) },
                                 { at::edgeDepth (n), id::edgeDepth (n) } });

    for (int n = 0; n < TendraMod::numScans; ++n)
        all.insert (all.end(), { { at::scanRate (n), id::scanRate (n) }, { at::scanTarget (n), id::scanTarget (n) },
                                 { at::scanDepth (n), id::scanDepth (n) }, { at::scanSync (n), id::scanSync (n) },
                                 { at::scanDiv (n), id::scanDiv (n) } });

    for (int n = 0; n < TendraMod::numSources; ++n)
        all.insert (all.end(), { { at::midiSourceEnable (n), id::midiSourceEnable (n) },
                                 { at::midiSourceCc (n), id::midiSourceCc (n) } });

    return all;
}

// Linear search of the definition table by identifier. It returns nullptr when no definition has
// that identifier, which the preset test reports as naming no parameter.
const TendraParams::Definition* definitionOf (const juce::String& id)
{
    for (const auto& d : TendraParams::definitions())
        if (d.id == id)
            return &d;

    return nullptr;
}
}

TEST (ParameterIds, EveryPositionConstantPointsAtItsIdentifierInTheLayout)
{
    const auto& table = TendraParams::definitions();
    std::set<int> covered;

    for (const auto& named : everyPosition())
    {
        // ASSERT ends the test before the table is indexed with an out-of-range position.
        ASSERT_GE (named.position, 0) << named.id;
        ASSERT_LT (named.position, (int) table.size()) << named.id;
        EXPECT_EQ (table[(size_t) named.position].id, named.id) << "position " << named.position;
        // insert's .second is false for a position already seen, which flags two constants sharing
        // one row.
        EXPECT_TRUE (covered.insert (named.position).second) << "two constants at " << named.position;
    }

    // Distinct positions inside the table, as many as ParamIndex::count, in a table of that same
    // length, mean each row has exactly one constant.
    EXPECT_EQ ((int) covered.size(), ParamIndex::count);
    EXPECT_EQ ((int) table.size(), ParamIndex::count);
}

// Saved states and host automation store these texts: they must never change.
TEST (ParameterIds, StoredIdentifiersKeepTheirTexts)
{
    // The literal texts pin plain names and the pattern of each numbered family, e.g. probe 3's
    // target is "p3target" and source 12's controller is "mo12cc".
    const std::pair<juce::String, const char*> stored[] {
        { ParamId::feed, "feed" }, { ParamId::reactAudio, "reactAudio" }, { ParamId::rain, "rain" }, { ParamId::restartOnPlay, "restartOnPlay" }, { ParamId::filtCutoff, "filtCutoff" }, { ParamId::outputGain, "outputGain" },
        { ParamId::probeX (0), "p0x" }, { ParamId::probeTarget (3), "p3target" },
        { ParamId::edgeConn (0), "e0conn" }, { ParamId::edgeDepth (3), "e3depth" },
        { ParamId::scanRate (0), "s0rate" }, { ParamId::scanDiv (2), "s2div" },
        { ParamId::midiSourceEnable (0), "mo0en" }, { ParamId::midiSourceCc (12), "mo12cc" },
    };

    for (const auto& [id, text] : stored)
        EXPECT_EQ (id, juce::String (text));
}

TEST (ParameterIds, EveryFactoryPresetEntryNamesAParameterWithAValueInItsRange)
{
    using Kind = TendraParams::Kind;

    for (const auto& preset : TendraPresets::all())
    {
        for (const auto& [id, value] : preset.params)
        {
            SCOPED_TRACE (preset.name + ": " + id);
            const auto* definition = definitionOf (id);
            ASSERT_NE (definition, nullptr) << "names no parameter";

            // Toggles are checked against 0..1 whatever their definition's start and end hold;
            // other kinds use the definition's range.
            const float low = definition->kind == Kind::toggle ? 0.0f : definition->start;
            const float high = definition->kind == Kind::toggle ? 1.0f : definition->end;
            EXPECT_GE (value, low);
            EXPECT_LE (value, high);

            // Every kind but floating must hold a whole value, e.g. a choice stored as 2.5 fails
            // because round gives 3.
            if (definition->kind != Kind::floating)
            {
                EXPECT_EQ (value, std::round (value)) << "a switch, choice or number takes whole values";
            }
        }
    }
}
