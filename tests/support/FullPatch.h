#pragma once

#include "modulation/TendraMod.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

/** Patches that put every part of the processor to work, for real-time, soak and
    stress tests and for benchmarks. */
namespace FullPatch
{
/** Every source linked and routed: four probes, four edges in all three read modes,
    three scans on drawn paths (one synced), proximity and the envelope; flow 1. */
inline void routeEverySource (TendraAudioProcessor& p)
{
    using namespace TendraMod;
    namespace id = ParamId;
    const Target probeTargets[] { filterCutoff, filterReso, filterMorph, grainSize };
    const Target edgeTargets[] { grainMix, reverbSize, reverbMix, delayFeedback };
    const EdgeLink edgeLinks[] { linkP1P2, linkP1P3, linkP1P4, linkP2P3 };
    const EdgeRead edgeReads[] { readAverage, readContrast, readFlow, readAverage };
    const Target scanTargets[] { pan, width, volume };

    p.setParam (id::flow, 1.0f);

    for (int n = 0; n < numProbes; ++n)
    {
        p.setParam (id::probeTarget (n), probeTargets[n]);
        p.setParam (id::probeDepth (n), 0.5f);
        p.setParam (id::edgeConn (n), edgeLinks[n]);
        p.setParam (id::edgeRead (n), edgeReads[n]);
        p.setParam (id::edgeBend (n), 0.4f);
        p.setParam (id::edgeTarget (n), edgeTargets[n]);
    }

    for (int n = 0; n < numScans; ++n)
    {
        p.setScanPathFromString (n, "0.1,0.2;0.8,0.3;0.5,0.9;0.2,0.6");
        p.setParam (id::scanTarget (n), scanTargets[n]);
    }

    p.setParam (id::scanSync (2), 1.0f);
    p.setParam (id::proxPair, proximityS1S2);
    p.setParam (id::proxTarget, freqShift);
    p.setParam (id::envTarget, morph);
}

/** Every stage on, level match on, a partly wet mix. */
inline void enableEveryStage (TendraAudioProcessor& p)
{
    namespace id = ParamId;

    for (auto* stage : { id::filterEnable, id::grainEnable, id::shiftEnable, id::spaceEnable, id::stereoEnable, id::autoGain })
        p.setParam (stage, 1.0f);

    p.setParam (id::grainMix, 0.5f);
    p.setParam (id::shiftHz, 80.0f);
    p.setParam (id::mix, 0.8f);
}

/** Notes paint the field and all thirteen sources leave as 14-bit control changes. */
inline void enableMidi (TendraAudioProcessor& p)
{
    namespace id = ParamId;

    for (auto* sw : { id::reactEnable, id::midiOutEnable, id::midiOutHighRes })
        p.setParam (sw, 1.0f);

    for (int n = 0; n < TendraMod::numSources; ++n)
        p.setParam (id::midiSourceEnable (n), 1.0f);
}

inline void everything (TendraAudioProcessor& p)
{
    routeEverySource (p);
    enableEveryStage (p);
    enableMidi (p);
}
}
