/*
 * Tests randomizePatch on a processor, together with the PatchRandomizer helpers candidateTargets
 * and path. The four flags passed to randomizePatch act as locks: with the first set, feed, kill
 * and flow survive and no re-seed is raised, and with all four set every parameter and scan path
 * survives. The parameters in unlisted come back at their defaults even under full locks. Rolled
 * values are checked against ranges, against the field patterns and against the candidate targets
 * for the effects each roll enabled. Snapshots in the field must survive every lock combination.
 */
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "field/FieldPatterns.h"
#include "presets/PatchRandomizer.h"
#include "support/PatchValues.h"
#include "support/ProcessorHarness.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

#include <algorithm>
#include <map>

namespace
{
// Thin wrappers over the support helpers so the checks below stay short.
float plain (TendraAudioProcessor& p, const juce::String& id) { return plainValue (p, id); }

// Converts the parameter's normalised default back to plain units so it compares directly with
// plain.
float defaultOf (TendraAudioProcessor& p, const juce::String& id)
{
    auto* parameter = p.apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getDefaultValue());
}

// The 1e-4 slack on both ends absorbs float error from the normalised round trip.
bool within (float value, float low, float high) { return value >= low - 1e-4f && value <= high + 1e-4f; }

// The value is truncated to int before the search, so this suits choice parameters holding whole
// numbers.
bool contains (const std::vector<int>& list, float value)
{
    return std::find (list.begin(), list.end(), (int) value) != list.end();
}

std::map<juce::String, float> allValues (TendraAudioProcessor& p) { return allParameterValues (p); }

// Parameters that randomizePatch must return to their defaults regardless of locks, including the
// MIDI enable of source 0 and the controller of source 5.
const juce::String unlisted[] = { ParamId::mix, ParamId::outputGain, ParamId::autoGain, ParamId::bypass, ParamId::reactEnable, ParamId::reactAmount,
                                 ParamId::midiOutEnable, ParamId::midiOutHighRes, ParamId::midiOutChan, ParamId::midiSourceEnable (0), ParamId::midiSourceCc (5) };
}

TEST (PatchRandomizer, CandidateTargetsFollowTheEffectSet)
{
    using V = std::vector<int>;
    // Vector equality also fixes the order of the candidates, not just the set.
    EXPECT_EQ (PatchRandomizer::candidateTargets (false, false, false, false), (V { 1, 3, 2, 11 }));
    EXPECT_EQ (PatchRandomizer::candidateTargets (true, true, true, true), (V { 1, 3, 2, 4, 5, 12, 6, 7, 8, 9, 10, 11 }));
    EXPECT_EQ (PatchRandomizer::candidateTargets (false, true, false, true), (V { 1, 3, 2, 12, 9, 10, 11 }));
}

TEST (PatchRandomizer, AThousandRollsGiveOnlyValidPatches)
{
    TendraAudioProcessor p;
    // The fixed seed makes the thousand rolls repeatable.
    juce::Random random (2024);
    int allEffectsOff = 0;
    std::map<size_t, int> pathSizes;

    for (int call = 0; call < 1000; ++call)
    {
        // Withdrawing before each roll means isRaised reports only this roll.
        p.reseed.withdraw();
        p.randomizePatch (false, false, false, false, random);
        SCOPED_TRACE (call);

        EXPECT_TRUE (p.reseed.isRaised());

        const float feed = plain (p, ParamId::feed), kill = plain (p, ParamId::kill);
        // Feed and kill must both fall within ±0.0015 and ±0.001 of one single region in
        // FieldPatterns::all.
        EXPECT_TRUE (std::any_of (FieldPatterns::all.begin(), FieldPatterns::all.end(), [&] (const auto& region)
                                  { return within (feed, region.feed - 0.0015f, region.feed + 0.0015f)
                                        && within (kill, region.kill - 0.001f, region.kill + 0.001f); }));
        EXPECT_TRUE (within (plain (p, ParamId::flow), 0.25f, 0.65f));

        EXPECT_EQ (plain (p, ParamId::filterEnable), 1.0f);
        EXPECT_TRUE (within (plain (p, ParamId::filtCutoff), 300.0f, 6000.0f));
        EXPECT_TRUE (within (plain (p, ParamId::filtReso), 0.05f, 0.5f));

        const bool grains = plain (p, ParamId::grainEnable) > 0.5f, shift = plain (p, ParamId::shiftEnable) > 0.5f;
        const bool space = plain (p, ParamId::spaceEnable) > 0.5f, stereo = plain (p, ParamId::stereoEnable) > 0.5f;
        // When an effect is off, its parameters are expected back at their defaults, except
        // grainMix, shiftHz and stereoPan, which must be 0.
        EXPECT_TRUE (grains ? within (plain (p, ParamId::grainSize), 20.0f, 120.0f) : plain (p, ParamId::grainSize) == defaultOf (p, ParamId::grainSize));
        EXPECT_TRUE (grains ? within (plain (p, ParamId::grainMix), 0.2f, 0.6f) : plain (p, ParamId::grainMix) == 0.0f);
        EXPECT_TRUE (shift ? within (plain (p, ParamId::shiftHz), -200.0f, 200.0f) : plain (p, ParamId::shiftHz) == 0.0f);
        EXPECT_TRUE (space ? within (plain (p, ParamId::delayFeedback), 0.2f, 0.6f) : plain (p, ParamId::delayFeedback) == defaultOf (p, ParamId::delayFeedback));
        EXPECT_TRUE (space ? within (plain (p, ParamId::delayTime), 120.0f, 500.0f) : plain (p, ParamId::delayTime) == defaultOf (p, ParamId::delayTime));
        EXPECT_TRUE (stereo ? within (plain (p, ParamId::stereoPan), -0.3f, 0.3f) : plain (p, ParamId::stereoPan) == 0.0f);
        EXPECT_EQ (plain (p, ParamId::delaySync), 0.0f);
        EXPECT_EQ (plain (p, ParamId::delayDiv), TendraMod::quarterNote);
        allEffectsOff += (! grains && ! shift && ! space && ! stereo) ? 1 : 0;

        // The effect flags this roll actually produced choose the candidate list, so the targets
        // are checked against that effect set.
        const auto candidates = PatchRandomizer::candidateTargets (grains, shift, space, stereo);

        for (int n = 0; n < 4; ++n)
        {
            EXPECT_TRUE (within (plain (p, ParamId::probeX (n)), 0.12f, 0.88f));
            EXPECT_TRUE (within (plain (p, ParamId::probeY (n)), 0.12f, 0.88f));
        }
        // Probe 0 must target filter cutoff and probe 1 a candidate. Probes 2 and 3 are either
        // none with depth 0, or a candidate with depth in ±0.5.
        EXPECT_EQ (plain (p, ParamId::probeTarget (0)), TendraMod::filterCutoff);
        EXPECT_TRUE (within (plain (p, ParamId::probeDepth (0)), 0.3f, 0.7f));
        EXPECT_TRUE (contains (candidates, plain (p, ParamId::probeTarget (1))));
        EXPECT_TRUE (within (plain (p, ParamId::probeDepth (1)), -0.6f, 0.6f));
        for (int n = 2; n < 4; ++n)
        {
            const float target = plain (p, ParamId::probeTarget (n)), depth = plain (p, ParamId::probeDepth (n));
            EXPECT_TRUE ((target == TendraMod::none && depth == 0.0f) || (contains (candidates, target) && within (depth, -0.5f, 0.5f)));
        }

        // Every roll leaves the links, the proximity pair and the envelope target off.
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ (plain (p, ParamId::edgeConn (n)), TendraMod::linkOff);
        EXPECT_EQ (plain (p, ParamId::proxPair), TendraMod::proximityOff);
        EXPECT_EQ (plain (p, ParamId::envTarget), TendraMod::none);

        // Scan path 0 is never empty, while paths 1 and 2 may be. The sizes 29, 45 and 26 are
        // those of path shapes 0, 1 and 2 tested below.
        EXPECT_FALSE (p.getScanPath (0).empty());
        for (int n = 0; n < 3; ++n)
        {
            const auto path = p.getScanPath (n);
            EXPECT_TRUE (path.empty() || path.size() == 29 || path.size() == 45 || path.size() == 26);
            for (const auto& point : path)
                EXPECT_TRUE (within (point.x, 0.08f, 0.92f) && within (point.y, 0.08f, 0.92f));

            // An empty path must carry target none; its other scan settings go unchecked.
            if (path.empty())
            {
                EXPECT_EQ (plain (p, ParamId::scanTarget (n)), TendraMod::none);
                continue;
            }

            ++pathSizes[path.size()];
            // A non-empty path must already be built into a 96-entry table.
            EXPECT_EQ (p.scanTables.activeCount (n), 96);
            EXPECT_TRUE (contains (candidates, plain (p, ParamId::scanTarget (n))));
            EXPECT_TRUE (within (plain (p, ParamId::scanDepth (n)), -0.6f, 0.6f));
            EXPECT_EQ (plain (p, ParamId::scanRate (n)), defaultOf (p, ParamId::scanRate (n)));
            EXPECT_EQ (plain (p, ParamId::scanDiv (n)), TendraMod::quarterNote);
        }

        for (const auto& id : unlisted)
            EXPECT_EQ (plain (p, id), defaultOf (p, id)) << id;
    }

    EXPECT_GT (allEffectsOff, 10); // the four-target case came up and held
    EXPECT_EQ (pathSizes.size(), 3u); // all three shapes came up
}

TEST (PatchRandomizer, AllLocksKeepEverythingListed)
{
    TendraAudioProcessor p;
    juce::Random random (7);
    // The first roll gives a starting patch. The settings below are then moved away from what a
    // roll produces, so the locked roll can be seen keeping them.
    p.randomizePatch (false, false, false, false, random);
    p.setParam (ParamId::edgeConn (1), TendraMod::linkP2P4);
    p.setParam (ParamId::proxPair, TendraMod::proximityS1S3);
    p.setParam (ParamId::envTarget, TendraMod::grainSize);
    p.setParam (ParamId::morphEnable, 1.0f);
    p.setParam (ParamId::morph, 0.37f);
    p.setParam (ParamId::delaySync, 1.0f);
    p.setParam (ParamId::scanRate (2), 0.77f);
    p.setScanPathFromString (1, "0.2,0.2;0.4,0.6;0.9,0.1");
    // Each unlisted parameter is moved off its default: to 1 if the default is 0, else to 0.5.
    for (const auto& id : unlisted)
        p.setParam (id, defaultOf (p, id) == 0.0f ? 1.0f : 0.5f);

    auto before = allValues (p);
    const auto paths = p.getScanPaths();
    p.reseed.withdraw();

    // All four locks are set, so everything apart from the unlisted parameters must come through
    // unchanged.
    p.randomizePatch (true, true, true, true, random);

    auto after = allValues (p);
    for (const auto& id : unlisted)
    {
        // The unlisted parameters are checked for their defaults and then dropped from both maps,
        // so the remaining values must match exactly.
        EXPECT_EQ (after[id], defaultOf (p, id)) << id;
        after.erase (id);
        before.erase (id);
    }
    EXPECT_EQ (after, before);
    EXPECT_EQ (p.getScanPaths(), paths);
    // With the field locked, no re-seed is raised.
    EXPECT_FALSE (p.reseed.isRaised());
}

// How the host's playback treats the patch, and what stirs the field besides it, are no
// sound to roll: with or without locks, RANDOM leaves "Restart on Play", "Audio Paints"
// and "Rain" as they are.
TEST (PatchRandomizer, RestartOnPlayAudioPaintsAndRainAreLeftAlone)
{
    TendraAudioProcessor p;
    juce::Random random (13);

    // Each parameter is tried at two values, so a roll that happened to write one of them cannot
    // pass by chance.
    for (const auto& [id, values] : { std::pair { juce::String (ParamId::restartOnPlay), std::vector { 1.0f, 0.0f } },
                                      std::pair { juce::String (ParamId::reactAudio), std::vector { 1.0f, 0.0f } },
                                      std::pair { juce::String (ParamId::rain), std::vector { 0.0f, 0.8f } } })
    {
        for (const float value : values)
        {
            p.setParam (id, value);

            for (int roll = 0; roll < 8; ++roll)
            {
                // roll % 2, % 3 and % 4 vary the first three locks over eight rolls; the fourth
                // lock stays off.
                p.randomizePatch (roll % 2 == 0, roll % 3 == 0, roll % 4 == 0, false, random);
                EXPECT_EQ (plain (p, id), value) << id << ", roll " << roll;
            }
        }
    }
}

TEST (PatchRandomizer, FieldLockAloneKeepsTheFieldOnly)
{
    TendraAudioProcessor p;
    p.setParam (ParamId::feed, 0.07f);
    p.setParam (ParamId::kill, 0.05f);
    p.setParam (ParamId::flow, 0.9f);
    p.setParam (ParamId::probeTarget (0), TendraMod::grainMix);
    p.reseed.withdraw();

    juce::Random random (11);
    p.randomizePatch (true, false, false, false, random);

    EXPECT_NEAR (plain (p, ParamId::feed), 0.07f, 1e-6f);
    EXPECT_NEAR (plain (p, ParamId::kill), 0.05f, 1e-6f);
    EXPECT_NEAR (plain (p, ParamId::flow), 0.9f, 1e-6f);
    EXPECT_FALSE (p.reseed.isRaised());
    // The field lock alone still rolls the probes, so probe 0 is set back to filter cutoff and
    // scan path 0 is filled.
    EXPECT_EQ (plain (p, ParamId::probeTarget (0)), TendraMod::filterCutoff);
    EXPECT_FALSE (p.getScanPath (0).empty());
}

TEST (PatchRandomizer, WalksPileUpOnTheMargins)
{
    juce::Random random (5);
    int walksOnMargin = 0;

    for (int i = 0; i < 400; ++i)
    {
        // Shape 2 always gives 26 points.
        const auto walk = PatchRandomizer::path (2, random);
        ASSERT_EQ (walk.size(), 26u);

        for (size_t j = 1; j < walk.size(); ++j)
        {
            const auto& a = walk[j - 1];
            const auto& b = walk[j];
            // The margins are compared exactly at 0.08 and 0.92; one step along the same margin
            // line is enough to count the walk.
            const bool sameMarginX = a.x == b.x && (a.x == 0.08f || a.x == 0.92f);
            const bool sameMarginY = a.y == b.y && (a.y == 0.08f || a.y == 0.92f);
            if (sameMarginX || sameMarginY)
            {
                ++walksOnMargin;
                break;
            }
        }
    }

    EXPECT_GT (walksOnMargin, 0);

    // Ellipses close on themselves; Lissajous figures have 45 points.
    const auto ellipse = PatchRandomizer::path (0, random);
    ASSERT_EQ (ellipse.size(), 29u);
    EXPECT_NEAR (ellipse.front().x, ellipse.back().x, 1e-5f);
    EXPECT_NEAR (ellipse.front().y, ellipse.back().y, 1e-5f);
    EXPECT_EQ (PatchRandomizer::path (1, random).size(), 45u);
}

TEST (PatchRandomizer, UnseededCallsDiffer)
{
    TendraAudioProcessor p;
    // Without a Random argument each call draws fresh values, so two calls must differ in at least
    // one parameter.
    p.randomizePatch (false, false, false, false);
    const auto first = allValues (p);
    p.randomizePatch (false, false, false, false);
    EXPECT_NE (allValues (p), first);
}

TEST (PatchRandomizer, SnapshotsAreNeverTouched)
{
    ProcessorHarness h (48000.0, 256);
    auto& p = h.processor;
    // Each capture request is followed by a processed block, and the 0.2 seconds in between let
    // the field evolve between the two captures.
    p.snapshots.requestCapture (0);
    h.run (256);
    h.runSeconds (0.2);
    p.snapshots.requestCapture (1);
    h.run (256);

    const auto snapU = p.field.snapU;
    const auto snapV = p.field.snapV;
    ASSERT_TRUE (p.field.hasSnap[0].load() && p.field.hasSnap[1].load());

    juce::Random random (8);
    // The four low bits of locks give all 16 combinations of the lock flags.
    for (int locks = 0; locks < 16; ++locks)
    {
        p.randomizePatch (locks & 1, locks & 2, locks & 4, locks & 8, random);
        h.run (256); // the re-seed, if any, happens here
        EXPECT_TRUE (p.field.hasSnap[0].load() && p.field.hasSnap[1].load()) << locks;
        EXPECT_EQ (p.field.snapU, snapU) << locks;
        EXPECT_EQ (p.field.snapV, snapV) << locks;
    }
}
