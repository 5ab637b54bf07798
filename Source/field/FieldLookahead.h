#pragma once

#include <cstdint>
#include <vector>

#include "field/ReactionDiffusion.h"

/** The next control tick's field iterations, computed ahead in the audio callbacks
    before it, a few at a time, so the tick's own callback no longer carries them all.

    The work ahead starts from a copy of the field as it stood and is used at the tick
    only if it is exactly what the tick would compute: the field still holds, bit for
    bit, the state the work started from, the feed and kill rates are the same and the
    tick wants at least as many iterations as were done. Anything else (a note painted,
    a re-seed, other rates, a smaller flow, the morph) discards it and the tick computes
    its iterations as it always did. Either way the field ends exactly as that many
    calls of step() would leave it.

    Audio thread only. Nothing allocates after construction. */
class FieldLookahead
{
public:
    FieldLookahead();

    /** Runs this call's share of the iterations the next tick wants (feed, kill,
        iterations) from the field as it stands, when what is left is spread evenly over
        `shares` calls, this one the first; work started from another state of the field
        or with other rates is discarded first. */
    void workAhead (const ReactionDiffusion& field, float feed, float kill, int iterations, int shares) noexcept;

    /** The tick: advances the field by iterations iterations at (feed, kill), taking the
        work ahead where it fits, and starts afresh for the next tick. */
    void advance (ReactionDiffusion& field, float feed, float kill, int iterations) noexcept;

    /** Forgets the work ahead. */
    void discard() noexcept { done = 0; }

    /** Iterations computed ahead for the next tick so far. */
    int iterationsDone() const noexcept { return done; }

    /** Ticks that took work ahead, and ticks that found work ahead unfit and computed
        their iterations themselves (for tests). */
    int ticksTakingWorkAhead() const noexcept { return ticksTaken; }
    int ticksDiscardingWorkAhead() const noexcept { return ticksDiscarded; }

private:
    bool fits (const ReactionDiffusion& field, float feed, float kill, int iterations) const noexcept;

    // The field the work started from, and two pairs the iterations go back and forth
    // between; after an odd number the result is in `ahead[0]`, after an even one in `ahead[1]`.
    std::vector<float> startU, startV;
    std::vector<float> aheadU[2], aheadV[2];

    std::uint32_t startChanges = 0; // the field's change count when the work started
    float aheadFeed = 0.0f, aheadKill = 0.0f;
    int done = 0;
    int ticksTaken = 0, ticksDiscarded = 0;
};
