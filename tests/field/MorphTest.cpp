#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr size_t cells = (size_t) ReactionDiffusion::numCells;

bool bitEqual (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

bool allNear (const std::vector<float>& values, float expected)
{
    return std::all_of (values.begin(), values.end(), [=] (float x) { return std::abs (x - expected) < 1e-6f; });
}

// A processor driven the way the editor and the host drive it: requests raised on the
// flags, taken by a one-sample block (which runs no control tick), ticks run directly.
struct Morph : ::testing::Test
{
    ReactionDiffusion& field() { return p().field; }

    void paint (float u, float v)
    {
        std::fill (field().u.begin(), field().u.end(), u);
        std::fill (field().v.begin(), field().v.end(), v);
    }

    void takeRequests() { harness->run (1); }

    void capture (int slot, float u, float v)
    {
        paint (u, v);
        p().snapshots.requestCapture (slot);
        takeRequests();
    }

    // A = (u 0.9, v 0.1), B = (u 0.3, v 0.7): different per species and per slot.
    void captureBoth()
    {
        capture (0, 0.9f, 0.1f);
        capture (1, 0.3f, 0.7f);
    }

    void expectCrossfade (float t)
    {
        EXPECT_TRUE (allNear (field().u, 0.9f + (0.3f - 0.9f) * t)) << "t " << t;
        EXPECT_TRUE (allNear (field().v, 0.1f + (0.7f - 0.1f) * t)) << "t " << t;
    }

    void routeEnvelopeToMorph (float depth)
    {
        p().setParam (ParamId::envTarget, TendraMod::morph);
        p().setParam (ParamId::envDepth, depth);
    }

    // Ticks with the envelope held at level, whatever the blocks did to it.
    void ticks (int n, float envelope = 1.0f)
    {
        for (int i = 0; i < n; ++i)
        {
            p().envLevel = envelope;
            p().stepAndModulate();
        }
    }

    TendraAudioProcessor& p() { return harness->processor; }

    // A state load that brought slot A only, U at 0.2 and V at 0.8.
    static SnapshotSet loadedIntoA()
    {
        SnapshotSet loaded;
        loaded.u[0].assign (cells, 0.2f);
        loaded.v[0].assign (cells, 0.8f);
        return loaded;
    }

    // Table cases start each row from a new processor.
    void startAgain() { harness = std::make_unique<ProcessorHarness>(); }

    std::unique_ptr<ProcessorHarness> harness = std::make_unique<ProcessorHarness>();
};
}

TEST_F (Morph, AmountIsParameterPlusMorphSumClamped)
{
    struct Case { float morph, depth, t; };
    const Case cases[] = { { 0.3f, 0.9f, 1.0f }, { 0.5f, 0.0f, 0.5f }, { 0.8f, -0.5f, 0.3f },
                           { 0.2f, -0.9f, 0.0f }, { 0.0f, 0.25f, 0.25f }, { 1.0f, 0.0f, 1.0f } };

    for (const auto& c : cases)
    {
        startAgain();
        captureBoth();
        p().setParam (ParamId::morphEnable, 1.0f);
        p().setParam (ParamId::morph, c.morph);
        routeEnvelopeToMorph (c.depth);

        ticks (2); // the second tick sees the sum the first one published
        expectCrossfade (c.t);
        EXPECT_FLOAT_EQ (p().modulation.modSum[13].load(), c.depth);
    }
}

TEST_F (Morph, MorphRoutedSourcesActOneTickLater)
{
    captureBoth();
    p().setParam (ParamId::morphEnable, 1.0f);
    routeEnvelopeToMorph (1.0f);

    ticks (1);
    EXPECT_TRUE (bitEqual (field().u, field().snapU[0])); // sum still 0: exactly A
    EXPECT_TRUE (bitEqual (field().v, field().snapV[0]));

    ticks (1);
    expectCrossfade (1.0f);

    ticks (1, 0.0f); // the envelope falls: this tick still sees last tick's sum
    expectCrossfade (1.0f);
    ticks (1, 0.0f);
    expectCrossfade (0.0f);
}

TEST_F (Morph, FieldFreezesWhileASlotIsEmpty)
{
    capture (1, 0.3f, 0.7f);
    p().setParam (ParamId::morphEnable, 1.0f);
    p().setParam (ParamId::morph, 0.5f);
    field().seed (4);
    const auto u = field().u, v = field().v;

    harness->runSeconds (0.2);
    EXPECT_GE (p().getTickCount(), 10u);
    EXPECT_TRUE (bitEqual (field().u, u));
    EXPECT_TRUE (bitEqual (field().v, v));

    // Morph off: the simulation resumes from the frozen field.
    p().setParam (ParamId::morphEnable, 0.0f);
    ticks (1);
    EXPECT_FALSE (bitEqual (field().v, v));
}

TEST_F (Morph, ClearingASlotFreezesTheLastCrossfade)
{
    captureBoth();
    p().setParam (ParamId::morphEnable, 1.0f);
    p().setParam (ParamId::morph, 0.5f);
    ticks (1);
    expectCrossfade (0.5f);

    p().snapshots.requestClear (0);
    takeRequests();
    EXPECT_FALSE (field().hasSnap[0].load());

    p().setParam (ParamId::morph, 1.0f);
    ticks (3);
    expectCrossfade (0.5f);
}

TEST_F (Morph, CaptureWhileMorphingTakesTheCrossfadedField)
{
    captureBoth();
    p().setParam (ParamId::morphEnable, 1.0f);
    p().setParam (ParamId::morph, 0.5f);
    ticks (1);

    p().snapshots.requestCapture (1);
    takeRequests();
    EXPECT_TRUE (bitEqual (field().snapU[1], field().u));
    EXPECT_TRUE (allNear (field().snapV[1], 0.4f));
}

TEST_F (Morph, RequestsRaisedTwiceActOnce)
{
    capture (1, 0.3f, 0.7f);
    paint (0.5f, 0.5f);
    p().snapshots.requestCapture (0);
    p().snapshots.requestCapture (0);
    p().snapshots.requestClear (1);
    p().snapshots.requestClear (1);
    takeRequests();

    EXPECT_TRUE (field().hasSnap[0].load());
    EXPECT_FALSE (field().hasSnap[1].load());
    EXPECT_FALSE (p().snapshots.isCaptureRequested (0));
    EXPECT_FALSE (p().snapshots.isClearRequested (1));

    // Nothing is left over for the next block.
    paint (0.2f, 0.8f);
    field().installSnapshot (1, field().u, field().v);
    takeRequests();
    EXPECT_TRUE (allNear (field().snapU[0], 0.5f));
    EXPECT_TRUE (field().hasSnap[1].load());
}

TEST_F (Morph, RequestsOfOneBlockActInOrder)
{
    // capture A, capture B, clear A, clear B, install: later steps win.
    struct Case { bool capture, clear, install; bool filled; float u; };
    const Case cases[] = {
        { true, true, false, false, 0.6f },  // captured, then cleared: the arrays hold the capture
        { false, true, true, true, 0.2f },   // cleared, then installed
        { true, false, true, true, 0.2f },   // captured, then overwritten by the load
        { true, false, false, true, 0.6f },
    };

    for (const auto& c : cases)
    {
        startAgain();
        capture (0, 0.9f, 0.1f);
        paint (0.6f, 0.4f);
        if (c.capture)
            p().snapshots.requestCapture (0);
        if (c.clear)
            p().snapshots.requestClear (0);
        if (c.install)
            p().snapshots.handOver (loadedIntoA());
        takeRequests();

        EXPECT_EQ (field().hasSnap[0].load(), c.filled);
        EXPECT_TRUE (allNear (field().snapU[0], c.u)) << c.capture << c.clear << c.install;
        EXPECT_FALSE (field().hasSnap[1].load());
    }
}

TEST_F (Morph, ReseedLeavesTheSlotsAlone)
{
    captureBoth();
    const auto a = field().snapV[0];
    p().reseed.raise (9);
    takeRequests();

    EXPECT_TRUE (bitEqual (field().snapV[0], a));
    EXPECT_TRUE (field().hasSnap[0].load());
    EXPECT_TRUE (field().hasSnap[1].load());
}

TEST_F (Morph, SnapshotRequestsWaitWhileTheStateCodeHoldsTheLock)
{
    paint (0.5f, 0.5f);
    p().snapshots.requestCapture (0);

    {
        const auto stateCodeHoldsIt = p().snapshots.hold();
        takeRequests();
    }

    EXPECT_FALSE (field().hasSnap[0].load());
    EXPECT_TRUE (p().snapshots.isCaptureRequested (0));

    takeRequests();
    EXPECT_TRUE (field().hasSnap[0].load());
    EXPECT_TRUE (allNear (field().snapU[0], 0.5f));
}

TEST_F (Morph, SnapshotWorkAllocatesNothingOnTheAudioThread)
{
    p().setParam (ParamId::morphEnable, 1.0f);
    SnapshotSet loaded;
    loaded.u[1].assign (cells, 0.2f);
    loaded.v[1].assign (cells, 0.8f);
    harness->run (512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 60; ++block)
    {
        p().snapshots.requestCapture (block % 2);
        if (block % 3 == 0)
            p().snapshots.requestClear ((block / 2) % 2);
        if (block % 5 == 0)
            p().snapshots.handOver (loaded); // a copy, made before the block
        buffer.clear();

        AllocationCounter allocations;
        p().processBlock (buffer, midi);
        ASSERT_EQ (allocations.count(), 0u) << "block " << block;
    }

    EXPECT_GE (p().getTickCount(), 30u);
}
