#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The picture of the field that the editor and the renderer show: a copy of V that
    the control tick publishes and other threads copy out.

    The audio thread only try-locks: when a reader holds the lock, that tick's copy is
    skipped and the reader sees the next one. A reader holds the lock only while it
    copies the cells, never while it colours or paints them. */
class FieldDisplay
{
public:
    /** The grid a picture's cells are laid out on (row-major, row 0 at the top). */
    struct Grid
    {
        int width = 0;
        int height = 0;
    };

    /** An empty picture (all cells 0) of the field's size. */
    FieldDisplay();

    /** Audio thread: copies cells in if the lock is free at once and the sizes match;
        otherwise keeps the picture there is. Never waits, never allocates. */
    void publish (const std::vector<float>& cells) noexcept;

    /** Any other thread: the latest picture into cells (reusing its storage), and its
        grid. */
    Grid copyTo (std::vector<float>& cells) const;

    /** Replaces the picture and its grid, waiting for the lock: for tools and tests that
        show a picture of their own. The audio thread's copies then land only while the
        cell count is the field's. */
    void replace (std::vector<float> cells, Grid grid);

    /** Holds the lock as a reader does while copying; while held, publish skips. */
    [[nodiscard]] juce::SpinLock::ScopedLockType hold() const { return juce::SpinLock::ScopedLockType (lock); }

private:
    mutable juce::SpinLock lock;
    std::vector<float> shown;
    Grid grid;
};
