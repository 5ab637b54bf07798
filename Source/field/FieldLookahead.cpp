/*
 * Spreads the next control tick's iterations over the audio callbacks before it. workAhead
 * snapshots the field, then iterates from that copy into two alternating buffers. advance checks
 * with fits that the snapshot, rates and count still hold, swaps the finished buffer into the
 * field and steps only the rest.
 */
#include "field/FieldLookahead.h"

#include "field/FieldSweep.h"

#include <algorithm>
#include <cstring>

namespace
{
bool sameCells (const std::vector<float>& a, const std::vector<float>& b) noexcept
{
    // Compares bits, so a cell whose bits differ counts as changed even where the floats compare
    // equal.
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}
}

FieldLookahead::FieldLookahead()
    : startU ((size_t) ReactionDiffusion::numCells),
      startV ((size_t) ReactionDiffusion::numCells)
{
    for (int k = 0; k < 2; ++k)
    {
        aheadU[k].resize ((size_t) ReactionDiffusion::numCells);
        aheadV[k].resize ((size_t) ReactionDiffusion::numCells);
    }
}

void FieldLookahead::workAhead (const ReactionDiffusion& field, float feed, float kill, int iterations, int shares) noexcept
{
    const bool continuing = done > 0 && field.changeCount() == startChanges
                            && feed == aheadFeed && kill == aheadKill && done <= iterations;

    if (! continuing)
    {
        done = 0;

        if (shares <= 0 || iterations <= 0 || field.u.size() != startU.size() || field.v.size() != startV.size())
            return;

        std::copy (field.u.begin(), field.u.end(), startU.begin());
        std::copy (field.v.begin(), field.v.end(), startV.begin());
        startChanges = field.changeCount();
        aheadFeed = feed;
        aheadKill = kill;
    }

    if (shares <= 0)
        return;

    // Spreads what is left evenly, rounding up: 10 iterations over 4 shares runs 3 now. With 3
    // done and 3 shares, 3 more run, then 2 and 2, reaching 10.
    for (int now = (iterations - done + shares - 1) / shares; now > 0; --now)
    {
        const float* u = done == 0 ? startU.data() : aheadU[(done - 1) % 2].data();
        const float* v = done == 0 ? startV.data() : aheadV[(done - 1) % 2].data();
        FieldSweep::iterate (u, v, aheadU[done % 2].data(), aheadV[done % 2].data(), feed, kill);
        ++done;
    }
}

bool FieldLookahead::fits (const ReactionDiffusion& field, float feed, float kill, int iterations) const noexcept
{
    return done > 0 && done <= iterations && feed == aheadFeed && kill == aheadKill
           && field.changeCount() == startChanges
           && sameCells (field.u, startU) && sameCells (field.v, startV);
}

void FieldLookahead::advance (ReactionDiffusion& field, float feed, float kill, int iterations) noexcept
{
    field.feed = feed;
    field.kill = kill;
    int remaining = iterations;

    if (fits (field, feed, kill, iterations))
    {
        field.u.swap (aheadU[(done - 1) % 2]);
        field.v.swap (aheadV[(done - 1) % 2]);
        // Bumps the change count, so the next workAhead finds the field differs from its snapshot
        // and starts afresh.
        field.markChanged();
        remaining -= done;
        ++ticksTaken;
    }
    else if (done > 0)
    {
        ++ticksDiscarded;
    }

    for (; remaining > 0; --remaining)
        field.step();

    done = 0;
}
