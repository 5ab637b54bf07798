#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "modulation/TendraMod.h"
#include "support/AllocationCounter.h"

#include <algorithm>
#include <set>

namespace
{
using namespace TendraMod;

// A processor whose field holds still (morph on, no snapshots), so every tick reads a
// field the test has painted.
struct FrozenField : ::testing::Test
{
    FrozenField()
    {
        p.setParam ("morphEnable", 1.0f);
        paint (0.0f);
    }

    void paint (float value) { std::fill (p.field.v.begin(), p.field.v.end(), value); }

    void paintCell (int col, int row, float value) { p.field.v[(size_t) (row * ReactionDiffusion::width + col)] = value; }

    void ticks (int n)
    {
        for (int i = 0; i < n; ++i)
            p.stepAndModulate();
    }

    float sum (int target) const { return p.modulation.modSum[(size_t) target].load(); }

    // Routes a numbered source ("p0", "e2", "s1") or a named one ("prox", "env").
    void route (const juce::String& source, int target, float depth)
    {
        const bool named = source == "prox" || source == "env";
        p.setParam (source + (named ? "Target" : "target"), (float) target);
        p.setParam (source + (named ? "Depth" : "depth"), depth);
    }

    void setPath (int scan, std::vector<ScanPoint> points)
    {
        p.setScanPath (scan, std::move (points));
    }

    TendraAudioProcessor p;
};

// A tiny path whose dot stays at one place whatever its phase.
std::vector<ScanPoint> spotPath (float x, float y) { return { { x, y }, { x, y + 0.00001f } }; }
}

TEST (TendraModTables, PairsAndDivisions)
{
    struct Pair { int item, a, b; };
    for (auto c : { Pair { 1, 0, 1 }, Pair { 2, 0, 2 }, Pair { 3, 0, 3 }, Pair { 4, 1, 2 }, Pair { 5, 1, 3 }, Pair { 6, 2, 3 } })
    {
        int a = -1, b = -1;
        EXPECT_TRUE (connToPair (c.item, a, b));
        EXPECT_EQ (a, c.a);
        EXPECT_EQ (b, c.b);
    }
    for (auto c : { Pair { 1, 0, 1 }, Pair { 2, 0, 2 }, Pair { 3, 1, 2 } })
    {
        int a = -1, b = -1;
        EXPECT_TRUE (proxPairToScans (c.item, a, b));
        EXPECT_EQ (a, c.a);
        EXPECT_EQ (b, c.b);
    }

    int a = 0, b = 0;
    for (int bad : { 0, -1, 7, 100 })
        EXPECT_FALSE (connToPair (bad, a, b)) << bad;
    for (int bad : { 0, -3, 4 })
        EXPECT_FALSE (proxPairToScans (bad, a, b)) << bad;

    const double beats[] = { 4, 2, 1.5, 1, 0.75, 0.5, 0.25, 1.0 / 6.0 };
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR (divisionBeats (i), beats[i], 1e-7);
    EXPECT_EQ (divisionBeats (-2), 4.0);
    EXPECT_NEAR (divisionBeats (12), 1.0 / 6.0, 1e-7);
}

TEST_F (FrozenField, RoutingSumsPerTarget)
{
    paint (0.5f); // every probe reads 0.5 * 2.2, clamped to 1
    for (int n = 0; n < 4; ++n)
        route ("p" + juce::String (n), none, 1.0f);
    ticks (80); // smoothing has settled at 1

    for (int t = 0; t < numTargets; ++t)
        EXPECT_EQ (sum (t), 0.0f) << t;
    EXPECT_FLOAT_EQ (p.modulation.probeValue[0].load(), 1.0f);

    route ("p0", filterCutoff, 1.0f);
    route ("p1", filterCutoff, -1.0f);
    ticks (1);
    EXPECT_EQ (sum (filterCutoff), 0.0f);

    for (int n = 0; n < 4; ++n)
        route ("p" + juce::String (n), reverbMix, 1.0f);
    ticks (1);
    EXPECT_FLOAT_EQ (sum (reverbMix), 4.0f);
    EXPECT_EQ (sum (filterCutoff), 0.0f);

    route ("p2", morph, -0.25f);
    route ("env", volume, 0.5f);
    p.envLevel = 0.8f;
    ticks (1);
    EXPECT_FLOAT_EQ (sum (reverbMix), 3.0f);
    EXPECT_NEAR (sum (morph), -0.25f, 1e-6f);
    EXPECT_FLOAT_EQ (sum (volume), 0.4f);
    EXPECT_EQ (sum (none), 0.0f);
}

TEST_F (FrozenField, ProbeSmoothsTowardsItsReading)
{
    paint (0.5f);
    const float expected[] = { 0.35f, 0.5775f, 0.725375f };

    for (float e : expected)
    {
        ticks (1);
        EXPECT_NEAR (p.modulation.probeValue[0].load(), e, 1e-6f);
    }

    // The default patch routes probe 1 to "Filter Cutoff" at 0.6 and probe 2 to "Filter Morph" at 0.4.
    EXPECT_NEAR (sum (filterCutoff), 0.6f * 0.725375f, 1e-6f);
    EXPECT_NEAR (sum (filterMorph), 0.4f * 0.725375f, 1e-6f);
}

TEST_F (FrozenField, EdgeReadModes)
{
    paint (0.2f);
    p.setParam ("e0conn", 1.0f); // P1-P2
    route ("e0", grainMix, 1.0f);

    p.setParam ("e0read", 1.0f); // Contrast on a uniform field
    ticks (1);
    EXPECT_EQ (p.modulation.edgeValue[0].load(), 0.0f);

    p.setParam ("e0read", 0.0f); // Average: 0.2 * 2.2
    ticks (1);
    EXPECT_NEAR (p.modulation.edgeValue[0].load(), 0.44f, 1e-5f);
    EXPECT_NEAR (sum (grainMix), 0.44f, 1e-5f);

    p.setParam ("e0read", 2.0f); // Flow on a frozen field: nothing changes from tick to tick
    ticks (1);
    EXPECT_EQ (p.modulation.edgeValue[0].load(), 0.0f);

    // A changed field shows up as flow once, then settles again.
    paint (0.25f);
    ticks (1);
    EXPECT_NEAR (p.modulation.edgeValue[0].load(), 0.5f, 1e-5f); // |0.25 - 0.2| * 10
    ticks (1);
    EXPECT_EQ (p.modulation.edgeValue[0].load(), 0.0f);

    // Off publishes 0 and routes nothing.
    p.setParam ("e0conn", 0.0f);
    p.setParam ("e0read", 0.0f);
    ticks (1);
    EXPECT_EQ (p.modulation.edgeValue[0].load(), 0.0f);
    EXPECT_EQ (sum (grainMix), 0.0f);
}

TEST_F (FrozenField, EdgeFlowStartsAgainstZeroMemories)
{
    paint (0.03f);
    p.setParam ("e1conn", 6.0f); // P3-P4
    p.setParam ("e1read", 2.0f);
    ticks (1);
    EXPECT_NEAR (p.modulation.edgeValue[1].load(), 0.3f, 1e-5f);
}

TEST_F (FrozenField, EdgeLinksTheNamedProbes)
{
    // A bright band around row 20, dark elsewhere: "P3-P4" must read along probes 3
    // and 4, not 1 and 2.
    for (int r = 18; r <= 22; ++r)
        for (int c = 0; c < ReactionDiffusion::width; ++c)
            paintCell (c, r, 0.4f);

    const float y = 20.5f / 96.0f;
    p.setParam ("p2x", 0.2f);
    p.setParam ("p2y", y);
    p.setParam ("p3x", 0.8f);
    p.setParam ("p3y", y);
    p.setParam ("e0conn", 6.0f);
    ticks (1);
    EXPECT_NEAR (p.modulation.edgeValue[0].load(), 0.4f * 2.2f, 1e-4f);

    p.setParam ("e0conn", 1.0f); // P1-P2 sit elsewhere, on the dark part
    ticks (1);
    EXPECT_EQ (p.modulation.edgeValue[0].load(), 0.0f);
}

TEST_F (FrozenField, ScanAtFreeRateRunsThereAndBack)
{
    paint (0.1f);
    setPath (0, { { 0.0f, 0.5f }, { 1.0f, 0.5f } });
    p.setParam ("s0rate", 0.5f);
    route ("s0", pan, 0.5f);

    ticks (30);
    EXPECT_NEAR (p.modulation.scanDotX[0].load(), 0.5f, 1e-3f);
    ticks (30);
    EXPECT_NEAR (p.modulation.scanDotX[0].load(), 1.0f, 1e-3f);
    ticks (60);
    EXPECT_NEAR (p.modulation.scanDotX[0].load(), 0.0f, 1e-3f);

    EXPECT_NEAR (p.modulation.scanValue[0].load(), 0.22f, 1e-5f);
    EXPECT_NEAR (sum (pan), 0.11f, 1e-5f);
}

TEST_F (FrozenField, SyncedScanFollowsDivisionAndTempo)
{
    setPath (1, { { 0.0f, 0.5f }, { 1.0f, 0.5f } });
    p.setParam ("s1sync", 1.0f);

    struct Case { int division; double bpm; int ticksToEnd; };
    // "1/4" at 120: two cycles a second; "1/2" at 60: one cycle every two seconds;
    // "1/8." at 90: 0.75 beats, two cycles a second.
    for (auto c : { Case { 3, 120.0, 15 }, Case { 1, 60.0, 60 }, Case { 4, 90.0, 15 } })
    {
        p.setParam ("s1div", (float) c.division);
        p.modulation.scanPhase[1] = 0.0;

        ModulationEngine::Inputs in;
        in.fieldV = p.field.v.data();
        in.fieldWidth = ReactionDiffusion::width;
        in.fieldHeight = ReactionDiffusion::height;
        in.hostBpm = c.bpm;

        for (int i = 0; i < c.ticksToEnd; ++i)
            p.modulation.tick (in, p.scanTables);

        EXPECT_NEAR (p.modulation.scanDotX[1].load(), 1.0f, 1e-3f) << "division " << c.division;
    }
}

TEST_F (FrozenField, HostTempoReachesTheScans)
{
    struct FixedTempo : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (60.0);
            return info;
        }
    } playHead;

    setPath (0, { { 0.0f, 0.5f }, { 1.0f, 0.5f } });
    p.setParam ("s0sync", 1.0f);
    p.setParam ("s0div", 3.0f); // "1/4": one cycle per beat
    p.prepareToPlay (48000.0, 800);
    p.setPlayHead (&playHead);

    juce::AudioBuffer<float> buffer (2, 800);
    juce::MidiBuffer midi;
    for (int i = 0; i < 30; ++i) // half a second: half a cycle at 60 BPM
        p.processBlock (buffer, midi);

    EXPECT_NEAR (p.getHostBpm(), 60.0, 1e-9);
    EXPECT_NEAR (p.modulation.scanDotX[0].load(), 1.0f, 1e-3f);
    p.setPlayHead (nullptr);
}

TEST_F (FrozenField, UnusableScanPublishesZeroAndKeepsItsDot)
{
    paint (0.3f);
    setPath (2, { { 0.2f, 0.2f }, { 0.8f, 0.2f } });
    route ("s2", freqShift, 1.0f);
    ticks (10);
    const float dotX = p.modulation.scanDotX[2].load();
    const double phase = p.modulation.scanPhase[2];
    EXPECT_GT (p.modulation.scanValue[2].load(), 0.0f);

    setPath (2, { { 0.4f, 0.4f }, { 0.4f, 0.4f } });
    ticks (5);
    EXPECT_EQ (p.modulation.scanValue[2].load(), 0.0f);
    EXPECT_EQ (sum (freqShift), 0.0f);
    EXPECT_EQ (p.modulation.scanDotX[2].load(), dotX);
    EXPECT_EQ (p.modulation.scanPhase[2], phase);

    // Fewer than two valid points in the text form disables it the same way.
    p.setScanPathFromString (2, "0.5,0.5;junk");
    ticks (1);
    EXPECT_EQ (p.modulation.scanValue[2].load(), 0.0f);
}

TEST_F (FrozenField, ProximityBetweenTwoDots)
{
    setPath (0, spotPath (0.3f, 0.5f));
    setPath (2, spotPath (0.5f, 0.5f));
    p.setParam ("proxPair", 2.0f); // S1-S3; scan 2 is unusable and does not matter
    p.setParam ("proxRange", 0.4f);
    route ("prox", width, 1.0f);

    ticks (1);
    EXPECT_NEAR (p.modulation.proxValue.load(), 0.5f, 1e-4f);
    EXPECT_NEAR (sum (width), 0.5f, 1e-4f);

    struct Case { float x; float expected; };
    for (auto c : { Case { 0.3f, 1.0f }, Case { 0.6f, 0.25f }, Case { 0.7f, 0.0f }, Case { 0.95f, 0.0f } })
    {
        setPath (2, spotPath (c.x, 0.5f));
        ticks (1);
        EXPECT_NEAR (p.modulation.proxValue.load(), c.expected, 1e-4f) << c.x;
    }

    // A range below 0.01 is taken as 0.01.
    setPath (2, spotPath (0.305f, 0.5f));
    p.setParam ("proxRange", 0.05f);
    ticks (1);
    EXPECT_NEAR (p.modulation.proxValue.load(), 0.9f, 1e-3f);

    // Clearing one scan silences the pair from the next tick, though its dot stays published.
    setPath (2, {});
    ticks (1);
    EXPECT_EQ (p.modulation.proxValue.load(), 0.0f);
    EXPECT_EQ (sum (width), 0.0f);
    EXPECT_NEAR (p.modulation.scanDotX[2].load(), 0.305f, 1e-6f);

    p.setParam ("proxPair", 0.0f);
    setPath (2, spotPath (0.3f, 0.5f));
    ticks (1);
    EXPECT_EQ (p.modulation.proxValue.load(), 0.0f);
}

TEST_F (FrozenField, TickAllocatesNothing)
{
    paint (0.3f);
    for (int n = 0; n < 4; ++n)
    {
        p.setParam ("e" + juce::String (n) + "conn", (float) (n + 1));
        p.setParam ("e" + juce::String (n) + "read", (float) (n % 3));
        route ("e" + juce::String (n), n + 2, 0.5f);
    }
    for (int n = 0; n < 3; ++n)
    {
        setPath (n, { { 0.1f, 0.1f }, { 0.9f, 0.3f }, { 0.4f, 0.8f } });
        route ("s" + juce::String (n), n + 6, 0.5f);
    }
    p.setParam ("s1sync", 1.0f);
    p.setParam ("proxPair", 3.0f);
    route ("prox", volume, 1.0f);
    p.setParam ("morphEnable", 0.0f);
    p.setParam ("flow", 1.0f);
    p.field.seed (4);
    ticks (1);

    AllocationCounter allocations;
    ticks (60);
    EXPECT_EQ (allocations.count(), 0u);
}

TEST (ModulationOfTheDefaultPatch, ProbesMoveFilterCutoffAndMorphAsTheFieldEvolves)
{
    TendraAudioProcessor p;
    p.prepareToPlay (48000.0, 512);

    // At the default rates the seeded pattern barely spreads, so start a spot under each
    // of the two routed probes, as a played note would, and let the field take over.
    auto stamp = [&] (float x, float y)
    {
        const int cx = (int) (x * ReactionDiffusion::width), cy = (int) (y * ReactionDiffusion::height);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
            {
                const size_t cell = (size_t) ((cy + dy) * ReactionDiffusion::width + cx + dx);
                p.field.v[cell] = 0.5f;
                p.field.u[cell] = 0.25f;
            }
    };
    stamp (0.3f, 0.34f);
    stamp (0.66f, 0.4f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    std::set<float> cutoffSums, morphSums;

    for (int block = 0; block < 94 * 4; ++block) // four seconds
    {
        buffer.clear();
        p.processBlock (buffer, midi);
        cutoffSums.insert (p.modulation.modSum[filterCutoff].load());
        morphSums.insert (p.modulation.modSum[filterMorph].load());
    }

    EXPECT_GT (cutoffSums.size(), 100u);
    EXPECT_GT (morphSums.size(), 100u);
    EXPECT_GT (*cutoffSums.rbegin() - *cutoffSums.begin(), 0.1f);
    EXPECT_GT (*morphSums.rbegin() - *morphSums.begin(), 0.1f);
    EXPECT_LE (*cutoffSums.rbegin(), 0.6f);
    EXPECT_LE (*morphSums.rbegin(), 0.4f);
    for (int t : { 0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 })
        EXPECT_EQ (p.modulation.modSum[(size_t) t].load(), 0.0f) << t;
}
