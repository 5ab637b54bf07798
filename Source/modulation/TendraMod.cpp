/*
 * Supplies the display names for targets, divisions, edge links, edge read modes, proximity pairs
 * and sources. Each list is a function-local static built on its first call. The converters turn
 * choice indices into probe pairs, scan pairs and beat lengths. In the link and pair converters, a
 * choice above the off value reads table entry choice - 1.
 */
#include "modulation/TendraMod.h"

#include <iterator>

namespace TendraMod
{
const juce::StringArray& targetNames()
{
    static const juce::StringArray names { "None", "Filter Cutoff", "Filter Reso", "Filter Morph",
                                           "Grain Size", "Grain Mix", "Reverb Size", "Reverb Mix",
                                           "Delay Fbk", "Pan", "Width", "Volume", "Freq Shift", "Morph" };
    return names;
}

const juce::StringArray& divisionNames()
{
    static const juce::StringArray names { "1/1", "1/2", "1/4.", "1/4", "1/8.", "1/8", "1/16", "1/16T" };
    return names;
}

const juce::StringArray& edgeLinkNames()
{
    static const juce::StringArray names { "Off", "P1-P2", "P1-P3", "P1-P4", "P2-P3", "P2-P4", "P3-P4" };
    return names;
}

const juce::StringArray& edgeReadNames()
{
    static const juce::StringArray names { "Average", "Contrast", "Flow" };
    return names;
}

const juce::StringArray& proximityPairNames()
{
    static const juce::StringArray names { "Off", "S1-S2", "S1-S3", "S2-S3" };
    return names;
}

const juce::StringArray& sourceNames()
{
    static const juce::StringArray names { "Probe 1", "Probe 2", "Probe 3", "Probe 4",
                                           "Edge 1", "Edge 2", "Edge 3", "Edge 4",
                                           "Scan 1", "Scan 2", "Scan 3", "Proximity", "Envelope" };
    return names;
}

bool connToPair (int conn, int& a, int& b) noexcept
{
    // For example, conn 5 reads pa[4] 1 and pb[4] 3, which are probes 1 and 3 counted from 0. That
    // is "P2-P4", entry 5 of edgeLinkNames.
    static constexpr int pa[] = { 0, 0, 0, 1, 1, 2 };
    static constexpr int pb[] = { 1, 2, 3, 2, 3, 3 };

    // The asserts tie the table sizes to numEdgeLinks, so adding a link choice without a pair
    // fails to compile.
    static_assert (std::size (pa) == numEdgeLinks - 1 && std::size (pb) == numEdgeLinks - 1);

    if (conn <= linkOff || conn >= numEdgeLinks)
        return false;

    a = pa[conn - 1];
    b = pb[conn - 1];
    return true;
}

bool proxPairToScans (int pair, int& a, int& b) noexcept
{
    // For example, pair 2 gives scans 0 and 2, shown as "S1-S3".
    static constexpr int pa[] = { 0, 0, 1 };
    static constexpr int pb[] = { 1, 2, 2 };

    static_assert (std::size (pa) == numProximityPairs - 1 && std::size (pb) == numProximityPairs - 1);

    if (pair <= proximityOff || pair >= numProximityPairs)
        return false;

    a = pa[pair - 1];
    b = pb[pair - 1];
    return true;
}

double divisionBeats (int div) noexcept
{
    // These are beats per cycle, in divisionNames order. A dotted quarter is 1.5 beats, and a
    // sixteenth triplet is two thirds of 0.25 beats, which is 1/6.
    static constexpr double beats[] = { 4.0, 2.0, 1.5, 1.0, 0.75, 0.5, 0.25, 1.0 / 6.0 };
    static_assert (std::size (beats) == numDivisions);
    // An out-of-range division is clamped to the nearest valid one. For example, -1 reads as 1/1
    // and 99 as 1/16T.
    return beats[juce::jlimit (0, numDivisions - 1, div)];
}
}
