#pragma once

#include <juce_core/juce_core.h>

#include "modulation/TendraMod.h"

/** Which source a source number is: the thirteen sources in their fixed order (probes,
    edges, scans, proximity, envelope), the number of each family member, the
    parameters that route a source, its names and the controller it sends on by
    default. Every place that counts sources (the engine, the tail, the editor's rows
    and readout, the MIDI output) asks here. */
namespace ModulationSources
{
    enum class Family { probe, edge, scan, proximity, envelope };

    /** A source as its family and its 0-based place there. */
    struct Member
    {
        Family family;
        int index;
    };

    constexpr int firstProbe = 0;
    constexpr int firstEdge = firstProbe + TendraMod::numProbes;
    constexpr int firstScan = firstEdge + TendraMod::numEdges;
    constexpr int proximity = firstScan + TendraMod::numScans;
    constexpr int envelope = proximity + 1;
    static_assert (envelope + 1 == TendraMod::numSources);

    constexpr int probe (int n) noexcept { return firstProbe + n; }
    constexpr int edge (int n) noexcept { return firstEdge + n; }
    constexpr int scan (int n) noexcept { return firstScan + n; }

    /** The family and place of source 0..12 (numbers past the end count as the envelope). */
    constexpr Member member (int source) noexcept
    {
        if (source < firstEdge)
            return { Family::probe, source - firstProbe };
        if (source < firstScan)
            return { Family::edge, source - firstEdge };
        if (source < proximity)
            return { Family::scan, source - firstScan };
        if (source == proximity)
            return { Family::proximity, 0 };
        return { Family::envelope, 0 };
    }

    /** Positions (ParamIndex) of the choice that routes source to a target and of its depth. */
    int targetIndex (int source) noexcept;
    int depthIndex (int source) noexcept;

    /** The identifier of the same choice, for the editor. */
    juce::String targetId (int source);

    /** "Probe 1" .. "Envelope". */
    const juce::String& name (int source);

    /** Where space is short: "P1" .. "P4" as the field view labels probes, the full name
        for the others. */
    juce::String shortName (int source);

    /** The controller a source sends on until the user picks another (20 .. 32). */
    constexpr int defaultController (int source) noexcept { return 20 + source; }
}
