/*
 * Tests PatchHistory, an undo and redo stack of named patches. record stores the patch to go back
 * to under a step name. undo and redo each take the patch now in effect and return the one to
 * switch to. A record after an undo drops the redo steps. Depth is capped at maxSteps, and a
 * snapshot shared by several recorded patches counts once in memoryBytes.
 */
#include <gtest/gtest.h>

#include "state/PatchHistory.h"

namespace
{
// Differs from a default patch only in values[0], so each step can be told apart by that one
// number.
Patch patchWith (float firstValue)
{
    Patch patch;
    patch.values[0] = firstValue;
    return patch;
}
}

TEST (PatchHistory, UndoRedoAndANewStepDropsTheRedoSteps)
{
    PatchHistory history;
    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (history.undo (patchWith (9.0f)).has_value());

    history.record ("Random", patchWith (1.0f));
    history.record ("Preset: Tidal Reverb", patchWith (2.0f));
    EXPECT_EQ (history.undoName(), "Preset: Tidal Reverb");

    // undo returns 2, the patch recorded last, and keeps 3 so that redo can give it back.
    const auto back = history.undo (patchWith (3.0f)); // 3 is the patch now
    ASSERT_TRUE (back.has_value());
    EXPECT_EQ (back->values[0], 2.0f);
    EXPECT_EQ (history.redoName(), "Preset: Tidal Reverb");
    EXPECT_EQ (history.undoName(), "Random");

    // redo is handed 2, the patch undo returned, and gives back 3, the patch undo was handed; that
    // used the only redo step.
    const auto forward = history.redo (patchWith (2.0f));
    ASSERT_TRUE (forward.has_value());
    EXPECT_EQ (forward->values[0], 3.0f);
    EXPECT_FALSE (history.canRedo());

    ASSERT_TRUE (history.undo (patchWith (3.0f)).has_value());
    // Back at 2 after the undo, this record drops the redo step, leaving "Random" and "Filter
    // Cutoff" as the two undo steps.
    history.record ("Filter Cutoff", patchWith (2.0f));
    EXPECT_FALSE (history.canRedo());
    EXPECT_EQ (history.numUndoSteps(), 2);
}

TEST (PatchHistory, PastTheDepthTheOldestStepGoes)
{
    PatchHistory history;

    // maxSteps + 5 records push out steps 0 to 4, so undoing every remaining step ends at 5.
    for (int step = 0; step < PatchHistory::maxSteps + 5; ++step)
        history.record ("step " + juce::String (step), patchWith ((float) step));

    EXPECT_EQ (history.numUndoSteps(), PatchHistory::maxSteps);

    float oldest = -1.0f;
    for (int n = 0; n < PatchHistory::maxSteps; ++n)
        oldest = history.undo (patchWith (-1.0f))->values[0];

    EXPECT_EQ (oldest, 5.0f);
    EXPECT_FALSE (history.canUndo());
}

TEST (PatchHistory, ASharedSnapshotCountsOnce)
{
    PatchHistory history;
    auto snapshot = std::make_shared<const Patch::Snapshot> (Patch::Snapshot { std::vector<float> (12288, 0.5f), std::vector<float> (12288, 0.2f) });

    for (int step = 0; step < 10; ++step)
    {
        auto patch = patchWith ((float) step);
        patch.snapshots[0] = snapshot;
        history.record ("step", std::move (patch));
    }

    // Ten separate copies would count about ten times snapshotBytes; staying under twice that
    // shows one count for the shared pair.
    const auto snapshotBytes = 2 * 12288 * sizeof (float);
    EXPECT_GE (history.memoryBytes(), snapshotBytes);
    EXPECT_LT (history.memoryBytes(), 2 * snapshotBytes);
}
