#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "modulation/TendraMod.h"
#include "support/AllocationCounter.h"
#include "state/ParameterIds.h"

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
        p.setParam (ParamId::morphEnable, 1.0f);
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

    // A source's routing: the identifiers of its target and its depth.
    struct Source
    {
        juce::String target, depth;
    };

    static Source probe (int n) { return { ParamId::probeTarget (n), ParamId::probeDepth (n) }; }
    static Source edge (int n) { return { ParamId::edgeTarget (n), ParamId::edgeDepth (n) }; }
    static Source scan (int n) { return { ParamId::scanTarget (n), ParamId::scanDepth (n) }; }
    static Source proximity() { return { ParamId::proxTarget, ParamId::proxDepth }; }
    static Source envelope() { return { ParamId::envTarget, ParamId::envDepth }; }

    void route (const Source& source, int target, float depth)
    {
        p.setParam (source.target, (float) target);
        p.setParam (source.depth, depth);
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
    for (auto c : { Pair { linkP1P2, 0, 1 }, Pair { linkP1P3, 0, 2 }, Pair { linkP1P4, 0, 3 },
                    Pair { linkP2P3, 1, 2 }, Pair { linkP2P4, 1, 3 }, Pair { linkP3P4, 2, 3 } })
    {
        int a = -1, b = -1;
        EXPECT_TRUE (connToPair (c.item, a, b));
        EXPECT_EQ (a, c.a);
        EXPECT_EQ (b, c.b);
    }
    for (auto c : { Pair { proximityS1S2, 0, 1 }, Pair { proximityS1S3, 0, 2 }, Pair { proximityS2S3, 1, 2 } })
    {
        int a = -1, b = -1;
        EXPECT_TRUE (proxPairToScans (c.item, a, b));
        EXPECT_EQ (a, c.a);
        EXPECT_EQ (b, c.b);
    }

    int a = 0, b = 0;
    for (int bad : { (int) linkOff, -1, (int) numEdgeLinks, 100 })
        EXPECT_FALSE (connToPair (bad, a, b)) << bad;
    for (int bad : { (int) proximityOff, -3, (int) numProximityPairs })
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
        route (probe (n), none, 1.0f);
    ticks (80); // smoothing has settled at 1

    for (int t = 0; t < numTargets; ++t)
        EXPECT_EQ (sum (t), 0.0f) << t;
    EXPECT_FLOAT_EQ (p.modulation.probeValue[0].load(), 1.0f);

    route (probe (0), filterCutoff, 1.0f);
    route (probe (1), filterCutoff, -1.0f);
    ticks (1);
    EXPECT_EQ (sum (filterCutoff), 0.0f);

    for (int n = 0; n < 4; ++n)
        route (probe (n), reverbMix, 1.0f);
    ticks (1);
    EXPECT_FLOAT_EQ (sum (reverbMix), 4.0f);
    EXPECT_EQ (sum (filterCutoff), 0.0f);

    route (probe (2), morph, -0.25f);
    route (envelope(), volume, 0.5f);
    p.envLevel = 0.8f;
    ticks (1);
    EXPECT_FLOAT_EQ (sum (reverbMix), 3.0f);
    EXPECT_NEAR (sum (morph), -0.25f, 1e-6f);
    EXPECT_FLOAT_EQ (sum (volume), 0.4f);
    EXPECT_EQ (sum (none), 0.0f);
}

// Every source's share of the sums is published with the target it went to, so the
// editor can name who moves a control; a source that routed nothing shows none and 0.
TEST_F (FrozenField, EachSourcesShareIsPublishedWithItsTarget)
{
    paint (0.25f); // probes read 0.55 once settled
    route (probe (0), filterCutoff, 0.5f);
    route (probe (1), filterCutoff, -0.2f);
    route (probe (2), none, 1.0f);
    route (edge (0), reverbMix, 0.8f); // no link: not routed
    route (envelope(), volume, -0.5f);
    p.envLevel = 0.4f;
    ticks (80);

    struct Expected { int source; int target; float amount; };
    const float probeReading = 0.25f * 2.2f;
    const Expected expected[] = {
        { 0, filterCutoff, 0.5f * probeReading },
        { 1, filterCutoff, -0.2f * probeReading },
        { 2, none, 0.0f },
        { 3, none, 0.0f },
        { numProbes, none, 0.0f },
        { numSources - 1, volume, -0.5f * 0.4f },
    };

    for (const auto& e : expected)
    {
        SCOPED_TRACE (sourceNames()[e.source]);
        EXPECT_EQ (p.modulation.contributionTarget[(size_t) e.source].load(), e.target);
        EXPECT_NEAR (p.modulation.contribution[(size_t) e.source].load(), e.amount, 1e-5f);
    }

    // The shares of a target add up to its sum.
    for (int t = 0; t < numTargets; ++t)
    {
        float total = 0.0f;
        for (int s = 0; s < numSources; ++s)
            if (p.modulation.contributionTarget[(size_t) s].load() == t)
                total += p.modulation.contribution[(size_t) s].load();
        EXPECT_NEAR (total, t == none ? 0.0f : sum (t), 1e-6f) << targetNames()[t];
    }

    // Switched to "None", the next tick takes the share back.
    route (probe (0), none, 0.5f);
    ticks (1);
    EXPECT_EQ (p.modulation.contributionTarget[0].load(), (int) none);
    EXPECT_EQ (p.modulation.contribution[0].load(), 0.0f);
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
    p.setParam (ParamId::edgeConn (0), linkP1P2);
    route (edge (0), grainMix, 1.0f);

    p.setParam (ParamId::edgeRead (0), readContrast); // on a uniform field
    ticks (1);
    EXPECT_EQ (p.modulation.edgeValue[0].load(), 0.0f);

    p.setParam (ParamId::edgeRead (0), readAverage); // 0.2 * 2.2
    ticks (1);
    EXPECT_NEAR (p.modulation.edgeValue[0].load(), 0.44f, 1e-5f);
    EXPECT_NEAR (sum (grainMix), 0.44f, 1e-5f);

    p.setParam (ParamId::edgeRead (0), readFlow); // on a frozen field: nothing changes from tick to tick
    ticks (1);
    EXPECT_EQ (p.modulation.edgeValue[0].load(), 0.0f);

    // A changed field shows up as flow once, then settles again.
    paint (0.25f);
    ticks (1);
    EXPECT_NEAR (p.modulation.edgeValue[0].load(), 0.5f, 1e-5f); // |0.25 - 0.2| * 10
    ticks (1);
    EXPECT_EQ (p.modulation.edgeValue[0].load(), 0.0f);

    // Off publishes 0 and routes nothing.
    p.setParam (ParamId::edgeConn (0), linkOff);
    p.setParam (ParamId::edgeRead (0), readAverage);
    ticks (1);
    EXPECT_EQ (p.modulation.edgeValue[0].load(), 0.0f);
    EXPECT_EQ (sum (grainMix), 0.0f);
}

TEST_F (FrozenField, EdgeFlowStartsAgainstZeroMemories)
{
    paint (0.03f);
    p.setParam (ParamId::edgeConn (1), linkP3P4);
    p.setParam (ParamId::edgeRead (1), readFlow);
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
    p.setParam (ParamId::probeX (2), 0.2f);
    p.setParam (ParamId::probeY (2), y);
    p.setParam (ParamId::probeX (3), 0.8f);
    p.setParam (ParamId::probeY (3), y);
    p.setParam (ParamId::edgeConn (0), linkP3P4);
    ticks (1);
    EXPECT_NEAR (p.modulation.edgeValue[0].load(), 0.4f * 2.2f, 1e-4f);

    p.setParam (ParamId::edgeConn (0), linkP1P2); // P1 and P2 sit elsewhere, on the dark part
    ticks (1);
    EXPECT_EQ (p.modulation.edgeValue[0].load(), 0.0f);
}

TEST_F (FrozenField, ScanAtFreeRateRunsThereAndBack)
{
    paint (0.1f);
    setPath (0, { { 0.0f, 0.5f }, { 1.0f, 0.5f } });
    p.setParam (ParamId::scanRate (0), 0.5f);
    route (scan (0), pan, 0.5f);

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
    p.setParam (ParamId::scanSync (1), 1.0f);

    struct Case { int division; double bpm; int ticksToEnd; };
    // "1/4" at 120: two cycles a second; "1/2" at 60: one cycle every two seconds;
    // "1/8." at 90: 0.75 beats, two cycles a second.
    for (auto c : { Case { quarterNote, 120.0, 15 }, Case { halfNote, 60.0, 60 }, Case { dottedEighth, 90.0, 15 } })
    {
        p.setParam (ParamId::scanDiv (1), (float) c.division);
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
    p.setParam (ParamId::scanSync (0), 1.0f);
    p.setParam (ParamId::scanDiv (0), quarterNote); // one cycle per beat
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
    route (scan (2), freqShift, 1.0f);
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
    p.setParam (ParamId::proxPair, proximityS1S3); // scan 2 is unusable and does not matter
    p.setParam (ParamId::proxRange, 0.4f);
    route (proximity(), width, 1.0f);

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
    p.setParam (ParamId::proxRange, 0.05f);
    ticks (1);
    EXPECT_NEAR (p.modulation.proxValue.load(), 0.9f, 1e-3f);

    // Clearing one scan silences the pair from the next tick, though its dot stays published.
    setPath (2, {});
    ticks (1);
    EXPECT_EQ (p.modulation.proxValue.load(), 0.0f);
    EXPECT_EQ (sum (width), 0.0f);
    EXPECT_NEAR (p.modulation.scanDotX[2].load(), 0.305f, 1e-6f);

    p.setParam (ParamId::proxPair, TendraMod::proximityOff);
    setPath (2, spotPath (0.3f, 0.5f));
    ticks (1);
    EXPECT_EQ (p.modulation.proxValue.load(), 0.0f);
}

TEST_F (FrozenField, TickAllocatesNothing)
{
    paint (0.3f);
    for (int n = 0; n < 4; ++n)
    {
        p.setParam (ParamId::edgeConn (n), linkP1P2 + n);
        p.setParam (ParamId::edgeRead (n), readAverage + n % numEdgeReads);
        route (edge (n), filterMorph + n, 0.5f);
    }
    for (int n = 0; n < 3; ++n)
    {
        setPath (n, { { 0.1f, 0.1f }, { 0.9f, 0.3f }, { 0.4f, 0.8f } });
        route (scan (n), reverbSize + n, 0.5f);
    }
    p.setParam (ParamId::scanSync (1), 1.0f);
    p.setParam (ParamId::proxPair, proximityS2S3);
    route (proximity(), volume, 1.0f);
    p.setParam (ParamId::morphEnable, 0.0f);
    p.setParam (ParamId::flow, 1.0f);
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
    for (int t : { none, filterReso, grainSize, grainMix, reverbSize, reverbMix, delayFeedback, pan, width, volume, freqShift, morph })
        EXPECT_EQ (p.modulation.modSum[(size_t) t].load(), 0.0f) << t;
}
