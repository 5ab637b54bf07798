/*
 * Keeps one shared copy of the field's cells behind a spin lock. publish writes it from the audio
 * thread without waiting, copyTo reads it out with its grid, and replace swaps in another picture.
 */
#include "field/FieldDisplay.h"

#include "field/ReactionDiffusion.h"

#include <algorithm>

FieldDisplay::FieldDisplay()
    : shown ((size_t) ReactionDiffusion::numCells, 0.0f),
      grid { ReactionDiffusion::width, ReactionDiffusion::height }
{
}

void FieldDisplay::publish (const std::vector<float>& cells) noexcept
{
    const juce::SpinLock::ScopedTryLockType tryLock (lock);

    // A size mismatch (after replace installed another size) or an empty vector skips the copy, so
    // the buffer is never resized here.
    if (tryLock.isLocked() && cells.size() == shown.size() && ! cells.empty())
        std::copy (cells.begin(), cells.end(), shown.begin());
}

FieldDisplay::Grid FieldDisplay::copyTo (std::vector<float>& cells) const
{
    const juce::SpinLock::ScopedLockType held (lock);
    cells.assign (shown.begin(), shown.end());
    return grid;
}

void FieldDisplay::replace (std::vector<float> cells, Grid newGrid)
{
    const juce::SpinLock::ScopedLockType held (lock);
    std::swap (shown, cells);
    grid = newGrid;
    // The old cells, now in `cells`, are freed after the lock is released.
}
