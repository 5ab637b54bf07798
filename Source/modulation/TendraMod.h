#pragma once

#include <juce_core/juce_core.h>

/** The modulation network's fixed tables: the target list, the sources, the note
    divisions and the pairings of edges and proximity. The parameter choice lists and
    the editor read their texts from here, so each list exists once. */
namespace TendraMod
{
    /** Modulation targets; the index is also the slot in the published sums. */
    enum Target
    {
        none = 0,
        filterCutoff,
        filterReso,
        filterMorph,
        grainSize,
        grainMix,
        reverbSize,
        reverbMix,
        delayFeedback,
        pan,
        width,
        volume,
        freqShift,
        morph,
        numTargets
    };

    /** Items of an edge's link choice: "Off", then the probe pair it links. */
    enum EdgeLink { linkOff = 0, linkP1P2, linkP1P3, linkP1P4, linkP2P3, linkP2P4, linkP3P4, numEdgeLinks };

    /** Items of an edge's read choice. */
    enum EdgeRead { readAverage = 0, readContrast, readFlow, numEdgeReads };

    /** Items of the proximity pair choice: "Off", then the two scan dots measured. */
    enum ProximityPair { proximityOff = 0, proximityS1S2, proximityS1S3, proximityS2S3, numProximityPairs };

    /** Note division items, "1/1" to "1/16T". */
    enum Division
    {
        wholeNote = 0,
        halfNote,
        dottedQuarter,
        quarterNote,
        dottedEighth,
        eighthNote,
        sixteenthNote,
        sixteenthTriplet,
        numDivisions
    };

    constexpr int numProbes = 4;
    constexpr int numEdges = 4;
    constexpr int numScans = 3;
    constexpr int numSources = numProbes + numEdges + numScans + 2; // + proximity, envelope

    /** "None", "Filter Cutoff", ... "Morph": the items of every target choice. */
    const juce::StringArray& targetNames();

    /** "1/1" ... "1/16T": note divisions for the delay and synced scans. */
    const juce::StringArray& divisionNames();

    /** "Off", "P1-P2" ... "P3-P4": which two probes an edge links. */
    const juce::StringArray& edgeLinkNames();

    /** "Average", "Contrast", "Flow": how an edge reads the field. */
    const juce::StringArray& edgeReadNames();

    /** "Off", "S1-S2", "S1-S3", "S2-S3": which two scan dots the proximity measures. */
    const juce::StringArray& proximityPairNames();

    /** "Probe 1" ... "Envelope": the thirteen sources in their fixed order. */
    const juce::StringArray& sourceNames();

    /** Maps an edge link item (1..6) to its two 0-based probe indices.
        Returns false for "Off" or any item outside the list. */
    bool connToPair (int conn, int& a, int& b) noexcept;

    /** Maps a proximity pair item (1..3) to its two 0-based scan indices.
        Returns false for "Off" or any item outside the list. */
    bool proxPairToScans (int pair, int& a, int& b) noexcept;

    /** Length in beats (quarter notes) of a division item; items outside 0..7 are clamped. */
    double divisionBeats (int div) noexcept;
}
