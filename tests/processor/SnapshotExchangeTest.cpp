#include <gtest/gtest.h>

#include "support/StateHelpers.h"

using namespace StateHelpers;

namespace
{
constexpr size_t cells = (size_t) ReactionDiffusion::numCells;

// A saved state whose morph element carries the given constant slots (< 0: absent).
juce::MemoryBlock stateWith (float a, float b)
{
    TendraAudioProcessor source;
    if (a >= 0.0f) captureConstant (source, 0, a, a);
    if (b >= 0.0f) captureConstant (source, 1, b, b);
    return save (source);
}

bool slotHolds (const TendraAudioProcessor& p, int slot, float value)
{
    return p.field.hasSnap[(size_t) slot].load()
        && p.field.snapU[(size_t) slot] == std::vector<float> (cells, value)
        && p.field.snapV[(size_t) slot] == std::vector<float> (cells, value);
}
}

TEST (SnapshotExchange, SaveBeforeTheNextBlockKeepsTheLoadedSnapshots)
{
    TendraAudioProcessor p;
    captureConstant (p, 0, 0.9f, 0.9f);
    load (p, stateWith (-1.0f, 0.25f)); // only B; no block runs before the save

    TendraAudioProcessor q;
    load (q, save (p));
    takeRequests (q);

    EXPECT_TRUE (slotHolds (q, 0, 0.9f)); // the captured A
    EXPECT_TRUE (slotHolds (q, 1, 0.25f)); // the B still waiting in p
}

TEST (SnapshotExchange, TwoLoadsBeforeABlockActLikeOneAfterTheOther)
{
    struct Case { float firstA, firstB, secondA, secondB, endA, endB; };
    const Case cases[] = {
        { 0.1f, 0.2f, -1.0f, 0.3f, 0.1f, 0.3f }, // the second carries only B
        { 0.1f, -1.0f, -1.0f, 0.3f, 0.1f, 0.3f },
        { 0.1f, 0.2f, 0.4f, 0.5f, 0.4f, 0.5f },   // the second replaces both
        { 0.1f, 0.2f, -1.0f, -1.0f, 0.1f, 0.2f }, // the second carries none
    };

    for (const auto& c : cases)
    {
        TendraAudioProcessor p;
        load (p, stateWith (c.firstA, c.firstB));
        load (p, stateWith (c.secondA, c.secondB));
        takeRequests (p);

        EXPECT_TRUE (slotHolds (p, 0, c.endA)) << c.firstA << c.firstB << c.secondA << c.secondB;
        EXPECT_TRUE (slotHolds (p, 1, c.endB)) << c.firstA << c.firstB << c.secondA << c.secondB;
    }
}

TEST (SnapshotExchange, AnInstalledLoadIsNeverInstalledAgain)
{
    TendraAudioProcessor p;
    load (p, stateWith (0.1f, -1.0f));
    takeRequests (p);
    EXPECT_TRUE (slotHolds (p, 0, 0.1f));

    captureConstant (p, 0, 0.6f, 0.6f);
    load (p, stateWith (-1.0f, 0.3f));
    takeRequests (p);

    EXPECT_TRUE (slotHolds (p, 0, 0.6f));
    EXPECT_TRUE (slotHolds (p, 1, 0.3f));
}

TEST (SnapshotExchange, ALoadWaitsWhileTheAudioThreadHasTheLock)
{
    // The reader may wait for the lock; the audio thread never does. Here the lock is
    // free again before the reader needs it, so the load lands whole.
    TendraAudioProcessor p;
    {
        const auto audioThreadHasIt = p.snapshots.hold();
        takeRequests (p); // a block meanwhile skips the requests instead of waiting
    }

    load (p, stateWith (0.7f, 0.8f));
    EXPECT_TRUE (p.snapshots.isLoadWaiting());
    takeRequests (p);
    EXPECT_TRUE (slotHolds (p, 0, 0.7f));
    EXPECT_TRUE (slotHolds (p, 1, 0.8f));
}
