/*
 * Compares each picture with a reference picture no more than windowMs old. Eight or more cells
 * that differ by over 0.05 restart the still timer. Otherwise the reference is renewed once per
 * window, so drift slower than that per second counts as still. Separately, a largest cell under
 * 0.02 held for emptyAfterMs reports empty, and this check comes before resting.
 */
#include "editor/FieldStillness.h"

#include <algorithm>
#include <cmath>

FieldStillness::State FieldStillness::update (const std::vector<float>& cells, bool held, juce::uint32 nowMs)
{
    // A held or empty picture stops watching, so the next free picture becomes a fresh reference
    // and the still timer starts again from zero.
    if (held || cells.empty())
    {
        watching = false;
        return State::moving;
    }

    // A change in grid size also restarts, since the per-cell comparison needs equal lengths.
    if (! watching || reference.size() != cells.size())
    {
        reference = cells;
        referenceTime = stillSince = nowMs;
        watching = true;
        wasEmpty = false;
    }

    int changed = 0;
    float most = 0.0f;

    for (size_t i = 0; i < cells.size(); ++i)
    {
        changed += std::abs (cells[i] - reference[i]) > 0.05f ? 1 : 0;
        most = std::max (most, cells[i]);
    }

    if (changed >= 8)
    {
        stillSince = nowMs;
        reference = cells;
        referenceTime = nowMs;
    }
    else if (nowMs - referenceTime >= windowMs)
    {
        reference = cells;
        referenceTime = nowMs;
    }

    if (most < 0.02f)
    {
        // exchange gives the old flag, so emptySince is set only on the first picture of an empty
        // run.
        if (! std::exchange (wasEmpty, true))
            emptySince = nowMs;

        if (nowMs - emptySince >= emptyAfterMs)
            return State::empty;
    }
    else
    {
        wasEmpty = false;
    }

    return nowMs - stillSince >= restingAfterMs ? State::resting : State::moving;
}
