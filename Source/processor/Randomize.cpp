// The processor's randomize: rolls a new patch from the randomizer's pieces,
// keeping the locked sections.

#include "processor/PluginProcessor.h"

#include "field/FieldPatterns.h"
#include "modulation/TendraMod.h"
#include "presets/PatchRandomizer.h"
#include "state/ParameterIds.h"

namespace
{
namespace id = ParamId;

// Built on the first call and kept for the process's life. It gathers every probe's, edge's and
// scan's settings, then the proximity and envelope sources, which is the whole set that
// lockRouting keeps.
const juce::StringArray& routingIds()
{
    static const juce::StringArray ids = []
    {
        juce::StringArray list;
        for (int n = 0; n < TendraMod::numProbes; ++n)
            list.addArray ({ id::probeX (n), id::probeY (n), id::probeTarget (n), id::probeDepth (n) });
        for (int n = 0; n < TendraMod::numEdges; ++n)
            list.addArray ({ id::edgeConn (n), id::edgeRead (n), id::edgeBend (n), id::edgeTarget (n), id::edgeDepth (n) });
        for (int n = 0; n < TendraMod::numScans; ++n)
            list.addArray ({ id::scanRate (n), id::scanTarget (n), id::scanDepth (n), id::scanSync (n), id::scanDiv (n) });
        list.addArray ({ id::proxPair, id::proxRange, id::proxTarget, id::proxDepth,
                         id::envSense, id::envAttack, id::envRelease, id::envTarget, id::envDepth });
        return list;
    }();
    return ids;
}

// How the host's playback treats the patch, and what stirs the field besides it (the
// audio, the rain): no sound to roll, kept without a lock.
const juce::StringArray alwaysKeptIds { id::restartOnPlay, id::reactAudio, id::rain };
// The sets that lockField, lockMorph and lockEffects keep.
const juce::StringArray fieldIds { id::feed, id::kill, id::flow };
const juce::StringArray morphIds { id::morphEnable, id::morph };
const juce::StringArray effectIds { id::filterEnable, id::filtCutoff, id::filtReso, id::filtMorph,
                                    id::grainEnable, id::grainSize, id::grainDensity, id::grainSpread, id::grainMix,
                                    id::shiftEnable, id::shiftHz, id::shiftMix,
                                    id::spaceEnable, id::delayTime, id::delaySync, id::delayDiv, id::delayFeedback,
                                    id::delayMix, id::reverbSize, id::reverbMix,
                                    id::stereoEnable, id::stereoWidth, id::stereoPan };
}

// Seeded anew on each call, so two calls roll different patches. The overload that takes a
// generator repeats a roll exactly.
void TendraAudioProcessor::randomizePatch (bool lockField, bool lockRouting, bool lockEffects, bool lockMorph)
{
    juce::Random random;
    random.setSeedRandomly();
    randomizePatch (lockField, lockRouting, lockEffects, lockMorph, random);
}

void TendraAudioProcessor::randomizePatch (bool lockField, bool lockRouting, bool lockEffects, bool lockMorph, juce::Random& random)
{
    // Held across the whole roll, so a save or load from another thread never sees a half-rolled
    // patch.
    const juce::ScopedLock wholePatch (stateLock);
    const QuietGestures quiet (*this);

    // 1. Remember the locked sections.
    std::vector<std::pair<juce::String, float>> kept;
    // Reads plain values, the same form setParam takes, so step 9 can write them straight back. An
    // id that names no parameter is skipped.
    auto keep = [&] (const juce::StringArray& ids)
    {
        for (const auto& id : ids)
            if (auto* parameter = apvts.getParameter (id))
                kept.emplace_back (id, parameter->convertFrom0to1 (parameter->getValue()));
    };

    keep (alwaysKeptIds);

    if (lockField)
        keep (fieldIds);
    if (lockRouting)
        keep (routingIds());
    if (lockMorph)
        keep (morphIds);
    if (lockEffects)
        keep (effectIds);

    // Copied before step 3 empties the store, for lockRouting to put back at the end.
    const auto keptPaths = getScanPaths();

    // 2, 3. Start from the defaults with no paths.
    resetParametersToDefaults();
    clearScanPaths();

    // Uniform in 0..1.
    auto r = [&] { return random.nextFloat(); };
    auto on = [] (bool b) { return b ? 1.0f : 0.0f; };

    // 4. Field: near one of the named regions, with a fresh start unless locked.
    const auto& region = FieldPatterns::all[(size_t) random.nextInt ((int) FieldPatterns::all.size())];
    // The region's feed give or take 0.0015, then clamped. For a region feed of 0.055 and r() =
    // 0.9, the result is 0.055 + 0.0027 - 0.0015 = 0.0562.
    setParam (id::feed, juce::jlimit (0.01f, 0.09f, region.feed + r() * 0.003f - 0.0015f));
    setParam (id::kill, juce::jlimit (0.045f, 0.07f, region.kill + r() * 0.002f - 0.001f));
    // Ranges 0.25..0.65.
    setParam (id::flow, 0.25f + r() * 0.4f);

    // A locked field keeps running from its present state instead of restarting.
    if (! lockField)
        requestReseed();

    // 5. Effects: the filter always, the others by chance.
    setParam (id::filterEnable, 1.0f);
    // Ranges 300..6000.
    setParam (id::filtCutoff, 300.0f + r() * 5700.0f);
    setParam (id::filtReso, 0.05f + r() * 0.45f);
    setParam (id::filtMorph, r());

    // Chances are 35% for grains and the shifter and 60% for space and stereo. An effect that
    // stays off keeps the defaults that step 2 set.
    const bool grainsOn = r() < 0.35f;
    const bool shiftOn = r() < 0.35f;
    const bool spaceOn = r() < 0.6f;
    const bool stereoOn = r() < 0.6f;

    setParam (id::grainEnable, on (grainsOn));
    if (grainsOn)
    {
        setParam (id::grainSize, 20.0f + r() * 100.0f);
        setParam (id::grainDensity, 0.3f + r() * 0.5f);
        setParam (id::grainSpread, 0.2f + r() * 0.5f);
        setParam (id::grainMix, 0.2f + r() * 0.4f);
    }

    setParam (id::shiftEnable, on (shiftOn));
    if (shiftOn)
    {
        // Ranges -200..200.
        setParam (id::shiftHz, -200.0f + r() * 400.0f);
        setParam (id::shiftMix, 0.3f + r() * 0.5f);
    }

    setParam (id::spaceEnable, on (spaceOn));
    if (spaceOn)
    {
        // Ranges 120..500.
        setParam (id::delayTime, 120.0f + r() * 380.0f);
        setParam (id::delayFeedback, 0.2f + r() * 0.4f);
        setParam (id::delayMix, 0.15f + r() * 0.25f);
        setParam (id::reverbSize, 0.4f + r() * 0.4f);
        setParam (id::reverbMix, 0.15f + r() * 0.25f);
    }

    setParam (id::stereoEnable, on (stereoOn));
    if (stereoOn)
    {
        setParam (id::stereoWidth, 0.8f + r() * 0.8f);
        setParam (id::stereoPan, -0.3f + r() * 0.6f);
    }

    // 6. Route only to targets the drawn effect set has.
    const auto candidates = PatchRandomizer::candidateTargets (grainsOn, shiftOn, spaceOn, stereoOn);
    // Targets are drawn uniformly among the candidates and passed as a plain float, since setParam
    // takes plain values.
    auto pick = [&] { return (float) candidates[(size_t) random.nextInt ((int) candidates.size())]; };

    // 7. Probes: new places; probe 1 always opens the filter, the others by chance.
    for (int n = 0; n < TendraMod::numProbes; ++n)
    {
        // Each probe lands in 0.12..0.88 on both axes, and its routing is cleared so that only the
        // probes chosen below modulate anything.
        setParam (id::probeX (n), 0.12f + r() * 0.76f);
        setParam (id::probeY (n), 0.12f + r() * 0.76f);
        setParam (id::probeTarget (n), TendraMod::none);
        setParam (id::probeDepth (n), 0.0f);
    }

    setParam (id::probeTarget (0), TendraMod::filterCutoff);
    // Probe 0's depth lies in 0.3..0.7 and probe 1's in -0.6..0.6.
    setParam (id::probeDepth (0), 0.3f + r() * 0.4f);
    setParam (id::probeTarget (1), pick());
    setParam (id::probeDepth (1), -0.6f + r() * 1.2f);

    for (int n = 2; n < TendraMod::numProbes; ++n)
    {
        // Each further probe is routed with a 50% chance, at a depth of -0.5..0.5.
        if (r() < 0.5f)
        {
            setParam (id::probeTarget (n), pick());
            setParam (id::probeDepth (n), r() - 0.5f);
        }
    }

    // 8. Scans: the first always gets a path, the others by chance.
    for (int n = 0; n < ScanTables::numScans; ++n)
    {
        // Scan 0 always gets a path, and each later scan gets one with a 60% chance. scanRate and
        // scanDiv are not rolled, so they stay at their defaults unless routing is locked.
        if (n > 0 && r() >= 0.6f)
            continue;

        // One of three path shapes.
        const int shape = random.nextInt (3);
        setScanPath (n, PatchRandomizer::path (shape, random));

        // Sync is on half the time.
        setParam (id::scanSync (n), on (r() < 0.5f));
        setParam (id::scanTarget (n), pick());
        setParam (id::scanDepth (n), -0.6f + r() * 1.2f);
    }

    // 9. Put the locked sections back.
    for (const auto& [id, value] : kept)
        setParam (id, value);

    // Restores all three paths at once, including those of scans rolled above. The locked sections
    // are rolled first and only then overwritten, so the number of draws never depends on the
    // locks, and with one seed the unlocked sections come out the same whatever is locked.
    if (lockRouting)
        setScanPaths (keptPaths);
}
