// The processor's randomize: rolls a new patch from the randomizer's pieces,
// keeping the locked sections.

#include "processor/PluginProcessor.h"

#include "field/FieldPatterns.h"
#include "modulation/TendraMod.h"
#include "presets/PatchRandomizer.h"

namespace
{
const juce::StringArray& routingIds()
{
    static const juce::StringArray ids = []
    {
        juce::StringArray list;
        for (int n = 0; n < 4; ++n)
            for (auto* suffix : { "x", "y", "target", "depth" })
                list.add ("p" + juce::String (n) + suffix);
        for (int n = 0; n < 4; ++n)
            for (auto* suffix : { "conn", "read", "bend", "target", "depth" })
                list.add ("e" + juce::String (n) + suffix);
        for (int n = 0; n < 3; ++n)
            for (auto* suffix : { "rate", "target", "depth", "sync", "div" })
                list.add ("s" + juce::String (n) + suffix);
        list.addArray ({ "proxPair", "proxRange", "proxTarget", "proxDepth",
                         "envSense", "envAttack", "envRelease", "envTarget", "envDepth" });
        return list;
    }();
    return ids;
}

const juce::StringArray fieldIds { "feed", "kill", "flow" };
const juce::StringArray morphIds { "morphEnable", "morph" };
const juce::StringArray effectIds { "filterEnable", "filtCutoff", "filtReso", "filtMorph", "grainEnable", "grainSize",
                                    "grainDensity", "grainSpread", "grainMix", "shiftEnable", "shiftHz", "shiftMix",
                                    "spaceEnable", "delayTime", "delaySync", "delayDiv", "delayFeedback", "delayMix",
                                    "reverbSize", "reverbMix", "stereoEnable", "stereoWidth", "stereoPan" };
}

void TendraAudioProcessor::randomizePatch (bool lockField, bool lockRouting, bool lockEffects, bool lockMorph)
{
    juce::Random random;
    random.setSeedRandomly();
    randomizePatch (lockField, lockRouting, lockEffects, lockMorph, random);
}

void TendraAudioProcessor::randomizePatch (bool lockField, bool lockRouting, bool lockEffects, bool lockMorph, juce::Random& random)
{
    // 1. Remember the locked sections.
    std::vector<std::pair<juce::String, float>> kept;
    auto keep = [&] (const juce::StringArray& ids)
    {
        for (const auto& id : ids)
            if (auto* parameter = apvts.getParameter (id))
                kept.emplace_back (id, parameter->convertFrom0to1 (parameter->getValue()));
    };

    if (lockField)
        keep (fieldIds);
    if (lockRouting)
        keep (routingIds());
    if (lockMorph)
        keep (morphIds);
    if (lockEffects)
        keep (effectIds);

    const auto keptPaths = getScanPaths();

    // 2, 3. Start from the defaults with no paths.
    resetParametersToDefaults();
    clearScanPaths();

    auto r = [&] { return random.nextFloat(); };
    auto on = [] (bool b) { return b ? 1.0f : 0.0f; };

    // 4. Field: near one of the named regions, with a fresh start unless locked.
    const auto& region = FieldPatterns::all[(size_t) random.nextInt ((int) FieldPatterns::all.size())];
    setParam ("feed", juce::jlimit (0.01f, 0.09f, region.feed + r() * 0.003f - 0.0015f));
    setParam ("kill", juce::jlimit (0.045f, 0.07f, region.kill + r() * 0.002f - 0.001f));
    setParam ("flow", 0.25f + r() * 0.4f);

    if (! lockField)
        requestReseed();

    // 5. Effects: the filter always, the others by chance.
    setParam ("filterEnable", 1.0f);
    setParam ("filtCutoff", 300.0f + r() * 5700.0f);
    setParam ("filtReso", 0.05f + r() * 0.45f);
    setParam ("filtMorph", r());

    const bool grains = r() < 0.35f;
    const bool shift = r() < 0.35f;
    const bool space = r() < 0.6f;
    const bool stereo = r() < 0.6f;

    setParam ("grainEnable", on (grains));
    if (grains)
    {
        setParam ("grainSize", 20.0f + r() * 100.0f);
        setParam ("grainDensity", 0.3f + r() * 0.5f);
        setParam ("grainSpread", 0.2f + r() * 0.5f);
        setParam ("grainMix", 0.2f + r() * 0.4f);
    }

    setParam ("shiftEnable", on (shift));
    if (shift)
    {
        setParam ("shiftHz", -200.0f + r() * 400.0f);
        setParam ("shiftMix", 0.3f + r() * 0.5f);
    }

    setParam ("spaceEnable", on (space));
    if (space)
    {
        setParam ("delayTime", 120.0f + r() * 380.0f);
        setParam ("delayFeedback", 0.2f + r() * 0.4f);
        setParam ("delayMix", 0.15f + r() * 0.25f);
        setParam ("reverbSize", 0.4f + r() * 0.4f);
        setParam ("reverbMix", 0.15f + r() * 0.25f);
    }

    setParam ("stereoEnable", on (stereo));
    if (stereo)
    {
        setParam ("stereoWidth", 0.8f + r() * 0.8f);
        setParam ("stereoPan", -0.3f + r() * 0.6f);
    }

    // 6. Route only to targets the drawn effect set has.
    const auto candidates = PatchRandomizer::candidateTargets (grains, shift, space, stereo);
    auto pick = [&] { return (float) candidates[(size_t) random.nextInt ((int) candidates.size())]; };

    // 7. Probes: new places; probe 1 always opens the filter, the others by chance.
    for (int n = 0; n < 4; ++n)
    {
        const juce::String probe = "p" + juce::String (n);
        setParam (probe + "x", 0.12f + r() * 0.76f);
        setParam (probe + "y", 0.12f + r() * 0.76f);
        setParam (probe + "target", 0.0f);
        setParam (probe + "depth", 0.0f);
    }

    setParam ("p0target", (float) TendraMod::filterCutoff);
    setParam ("p0depth", 0.3f + r() * 0.4f);
    setParam ("p1target", pick());
    setParam ("p1depth", -0.6f + r() * 1.2f);

    for (auto* probe : { "p2", "p3" })
    {
        if (r() < 0.5f)
        {
            setParam (juce::String (probe) + "target", pick());
            setParam (juce::String (probe) + "depth", r() - 0.5f);
        }
    }

    // 8. Scans: the first always gets a path, the others by chance.
    for (int n = 0; n < ScanTables::numScans; ++n)
    {
        if (n > 0 && r() >= 0.6f)
            continue;

        const int shape = random.nextInt (3);
        setScanPath (n, PatchRandomizer::path (shape, random));

        const juce::String scan = "s" + juce::String (n);
        setParam (scan + "sync", on (r() < 0.5f));
        setParam (scan + "target", pick());
        setParam (scan + "depth", -0.6f + r() * 1.2f);
    }

    // 9. Put the locked sections back.
    for (const auto& [id, value] : kept)
        setParam (id, value);

    if (lockRouting)
        setScanPaths (keptPaths);
}
