#include "presets/PatchRandomizer.h"

#include <algorithm>
#include <cmath>

#include "PluginProcessor.h"
#include "field/FieldPatterns.h"
#include "modulation/TendraMod.h"

namespace PatchRandomizer
{
namespace
{
constexpr float twoPi = 6.2831855f;

ScanPoint clamped (float x, float y)
{
    return { std::clamp (x, pathMargin, 1.0f - pathMargin), std::clamp (y, pathMargin, 1.0f - pathMargin) };
}
}

std::vector<int> candidateTargets (bool grains, bool shift, bool space, bool stereo)
{
    using namespace TendraMod;
    std::vector<int> targets { filterCutoff, filterMorph, filterReso };

    if (grains)
        targets.insert (targets.end(), { grainSize, grainMix });
    if (shift)
        targets.push_back (freqShift);
    if (space)
        targets.insert (targets.end(), { reverbSize, reverbMix, delayFeedback });
    if (stereo)
        targets.insert (targets.end(), { pan, width });

    targets.push_back (volume);
    return targets;
}

std::vector<ScanPoint> path (int shape, juce::Random& random)
{
    auto r = [&] { return random.nextFloat(); };
    const float c1 = r();
    const float c2 = r();
    const float q = r();
    std::vector<ScanPoint> points;

    if (shape == 0) // ellipse, its last point repeating the first
    {
        const float q2 = r();
        const float rx = 0.12f + q * 0.2f, ry = 0.12f + q2 * 0.2f;
        const float start = r() * twoPi;
        const float cx = 0.3f + c1 * 0.4f, cy = 0.3f + c2 * 0.4f;

        for (int j = 0; j <= 28; ++j)
        {
            const float a = (float) j * twoPi / 28.0f + start;
            points.push_back (clamped (cx + std::cos (a) * rx, cy + std::sin (a) * ry));
        }
    }
    else if (shape == 1) // Lissajous figure
    {
        const float q2 = r();
        const float ax = 0.2f + q * 0.18f, ay = 0.2f + q2 * 0.18f;
        const int fx = random.nextInt (3) + 1;
        const int fy = random.nextInt (3) + 1;
        const float phase = r() * 3.14f;
        const float cx = 0.35f + c1 * 0.3f, cy = 0.35f + c2 * 0.3f;

        for (int j = 0; j <= 44; ++j)
        {
            const float t = (float) j * twoPi / 44.0f;
            points.push_back (clamped (cx + std::sin ((float) fx * t + phase) * ax, cy + std::sin ((float) fy * t) * ay));
        }
    }
    else // random walk; only the stored points are clamped, so it piles up at the margins
    {
        float x = 0.25f + c1 * 0.5f, y = 0.25f + c2 * 0.5f;
        float heading = q * twoPi;

        for (int j = 0; j < 26; ++j)
        {
            points.push_back (clamped (x, y));
            heading += r() * 1.1f - 0.55f;
            x += 0.05f * std::cos (heading);
            y += 0.05f * std::sin (heading);
        }
    }

    return points;
}
}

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

    const auto keptPaths = scanPaths;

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
        scanPaths[(size_t) n] = PatchRandomizer::path (shape, random);
        rebuildScanLUT (n);

        const juce::String scan = "s" + juce::String (n);
        setParam (scan + "sync", on (r() < 0.5f));
        setParam (scan + "target", pick());
        setParam (scan + "depth", -0.6f + r() * 1.2f);
    }

    // 9. Put the locked sections back.
    for (const auto& [id, value] : kept)
        setParam (id, value);

    if (lockRouting)
    {
        scanPaths = keptPaths;
        for (int n = 0; n < ScanTables::numScans; ++n)
            rebuildScanLUT (n);
    }
}
