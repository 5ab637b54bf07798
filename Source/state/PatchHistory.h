#pragma once

#include <juce_core/juce_core.h>

#include <deque>
#include <optional>

#include "state/Patch.h"

/** The patches before each recorded action, to step back to and forward again. Each
    step is named after its action ("Random", "Preset: Tidal Reverb"). Recording after an
    undo drops the steps that could have been redone; past maxSteps, or past maxBytes of
    memory, the oldest goes. A snapshot equal to one the history holds already is shared,
    so an action brings at most the captures that are new. Message thread only; never
    written into a saved state. */
class PatchHistory
{
public:
    static constexpr int maxSteps = 100;
    static constexpr std::size_t maxBytes = 16 * 1024 * 1024;

    /** The patch as it was before the action named name. */
    void record (const juce::String& name, Patch before);

    bool canUndo() const noexcept { return ! undoSteps.empty(); }
    bool canRedo() const noexcept { return ! redoSteps.empty(); }

    /** The action the next undo or redo takes back or again; empty when there is none. */
    juce::String undoName() const { return canUndo() ? undoSteps.back().name : juce::String(); }
    juce::String redoName() const { return canRedo() ? redoSteps.back().name : juce::String(); }

    /** The patch to go back to, keeping now as the step to redo; nothing when there is none. */
    std::optional<Patch> undo (Patch now);

    /** The patch to go forward to, keeping now as the step to undo; nothing when there is none. */
    std::optional<Patch> redo (Patch now);

    int numUndoSteps() const noexcept { return (int) undoSteps.size(); }
    int numRedoSteps() const noexcept { return (int) redoSteps.size(); }

    /** Memory the steps hold, each shared snapshot counted once. */
    std::size_t memoryBytes() const;

    /** The newest step's snapshots, for a new patch to share when it holds the same. */
    const Patch* newest() const noexcept { return undoSteps.empty() ? nullptr : &undoSteps.back().patch; }

private:
    void share (Patch&) const;

    struct Step
    {
        juce::String name;
        Patch patch;
    };

    std::deque<Step> undoSteps, redoSteps;
};
