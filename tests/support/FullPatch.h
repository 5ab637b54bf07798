#pragma once

#include "processor/PluginProcessor.h"

/** Patches that put every part of the processor to work, for real-time, soak and
    stress tests and for benchmarks. */
namespace FullPatch
{
/** Every source linked and routed: four probes, four edges in all three read modes,
    three scans on drawn paths (one synced), proximity and the envelope; flow 1. */
inline void routeEverySource (TendraAudioProcessor& p)
{
    p.setParam ("flow", 1.0f);

    for (int n = 0; n < 4; ++n)
    {
        const juce::String probe = "p" + juce::String (n), edge = "e" + juce::String (n);
        p.setParam (probe + "target", (float) (1 + n));
        p.setParam (probe + "depth", 0.5f);
        p.setParam (edge + "conn", (float) (1 + n));
        p.setParam (edge + "read", (float) (n % 3));
        p.setParam (edge + "bend", 0.4f);
        p.setParam (edge + "target", (float) (5 + n));
    }

    for (int n = 0; n < 3; ++n)
    {
        p.setScanPathFromString (n, "0.1,0.2;0.8,0.3;0.5,0.9;0.2,0.6");
        p.setParam ("s" + juce::String (n) + "target", (float) (9 + n));
    }

    p.setParam ("s2sync", 1.0f);
    p.setParam ("proxPair", 1.0f);
    p.setParam ("proxTarget", 12.0f);
    p.setParam ("envTarget", 13.0f);
}

/** Every stage on, level match on, a partly wet mix. */
inline void enableEveryStage (TendraAudioProcessor& p)
{
    for (auto* id : { "filterEnable", "grainEnable", "shiftEnable", "spaceEnable", "stereoEnable", "autoGain" })
        p.setParam (id, 1.0f);

    p.setParam ("grainMix", 0.5f);
    p.setParam ("shiftHz", 80.0f);
    p.setParam ("mix", 0.8f);
}

/** Notes paint the field and all thirteen sources leave as 14-bit control changes. */
inline void enableMidi (TendraAudioProcessor& p)
{
    for (auto* id : { "reactEnable", "midiOutEnable", "midiOutHighRes" })
        p.setParam (id, 1.0f);

    for (int n = 0; n < 13; ++n)
        p.setParam ("mo" + juce::String (n) + "en", 1.0f);
}

inline void everything (TendraAudioProcessor& p)
{
    routeEverySource (p);
    enableEveryStage (p);
    enableMidi (p);
}
}
