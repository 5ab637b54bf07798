#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Whether the field has come to rest, from the pictures the field view shows: it moves
    while at least eight cells change by more than 0.05 within a second; it rests once it
    has not moved for ten seconds; it is empty once nothing of the second species (no cell
    above 0.02) has been left for a second. While the morph holds it still it is neither. */
class FieldStillness
{
public:
    enum class State
    {
        moving,
        resting,
        empty
    };

    static constexpr juce::uint32 restingAfterMs = 10000, emptyAfterMs = 1000, windowMs = 1000;

    /** One picture at a time in milliseconds; held: the morph holds the field still. */
    State update (const std::vector<float>& cells, bool held, juce::uint32 nowMs);

private:
    std::vector<float> reference; // the picture a second ago, at most
    juce::uint32 referenceTime = 0, stillSince = 0, emptySince = 0;
    bool watching = false, wasEmpty = false;
};
