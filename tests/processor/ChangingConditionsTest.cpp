/*
 * Drives the processor through host actions mid-stream and judges the results with small helpers.
 * Kept records the field, the snapshot flags and vector, and the scan paths for exact comparison.
 * allFinite bounds every output sample, publishedValuesFinite checks the atomic values the
 * processor publishes, and fieldInRange keeps the field within 0..1. The input is hashed noise
 * that depends only on channel and sample index, so every run feeds the same signal.
 */
#include <gtest/gtest.h>

#include "support/FullPatch.h"
#include "support/ProcessorHarness.h"
#include "support/StateHelpers.h"
#include "state/ParameterIds.h"

#include <cmath>
#include <limits>

// What a host may do mid-stream: prepare again with other settings, release, send empty
// blocks or more channels than the layout, switch bypass, feed garbage. Nothing breaks,
// the output stays finite, and the field, snapshots and scan paths survive.

namespace
{
// Everything a re-prepare must leave alone.
struct Kept
{
    // Copies u, v and the snapshot vector and loads both snapshot flags, so later changes to the
    // processor cannot alter the record.
    explicit Kept (const TendraAudioProcessor& p)
        : u (p.field.u), v (p.field.v), snapV (p.field.snapV), filled { p.field.hasSnap[0].load(), p.field.hasSnap[1].load() }
    {
        for (int n = 0; n < 3; ++n)
            paths[(size_t) n] = p.scanPathToString (n);
    }

    bool operator== (const Kept& o) const
    {
        // The field vectors go through StateHelpers::bitEqual, and the paths are compared in their
        // string form.
        return StateHelpers::bitEqual (u, o.u) && StateHelpers::bitEqual (v, o.v) && StateHelpers::bitEqual (snapV[0], o.snapV[0])
               && StateHelpers::bitEqual (snapV[1], o.snapV[1]) && filled == o.filled && paths == o.paths;
    }

    std::vector<float> u, v;
    std::array<std::vector<float>, 2> snapV;
    std::array<bool, 2> filled;
    std::array<juce::String, 3> paths;
};

float noise (int ch, int i)
{
    // The unsigned multiply wraps instead of overflowing and scatters neighbouring indices. Adding
    // ch * 97 gives each channel a different sequence.
    const auto hash = (juce::uint32) (i * 2654435761u + (juce::uint32) ch * 97u);
    // The top 24 bits divided by 2^24 give 0..1, which is then centred and halved to about
    // -0.25..0.25.
    return 0.5f * ((float) (hash >> 8) / 16777216.0f - 0.5f);
}

// Rejects NaN, infinities and anything larger in magnitude than bound. The default of 2.0 allows
// some gain above unity but not runaway levels.
bool allFinite (const juce::AudioBuffer<float>& buffer, float bound = 2.0f)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)) || std::abs (buffer.getSample (ch, i)) > bound)
                return false;
    return true;
}

bool publishedValuesFinite (TendraAudioProcessor& p)
{
    for (const auto& sum : p.modulation.modSum)
        if (! std::isfinite (sum.load()))
            return false;

    // Checks the twelve modulation sources by index, 0 to 11.
    for (int n = 0; n < 12; ++n)
        if (! std::isfinite (p.modulation.sourceValue (n)))
            return false;

    return std::isfinite (p.envLevelShared.load());
}

bool fieldInRange (const TendraAudioProcessor& p)
{
    // Written as a negated conjunction so a NaN, which fails every comparison, counts as out of
    // range.
    for (size_t i = 0; i < p.field.v.size(); ++i)
        if (! (p.field.u[i] >= 0.0f && p.field.u[i] <= 1.0f && p.field.v[i] >= 0.0f && p.field.v[i] <= 1.0f))
            return false;
    return true;
}
}

TEST (ChangingConditions, PrepareAgainOrReleaseMidStreamKeepsFieldSnapshotsAndPaths)
{
    ProcessorHarness h (48000.0, 512);
    auto& p = h.processor;
    FullPatch::everything (p);
    h.run (512, noise);
    p.snapshots.requestCapture (0);
    p.setParam (ParamId::morphEnable, 0.0f);

    struct Step
    {
        double rate;
        int blockSize;
        bool releaseFirst;
        int expectedPeriod;
    };

    // Each expected control period is the rate divided by 60 and rounded: 96000 gives 1600, 44100
    // gives 735, 48000 gives 800 and 22050 gives 367.5, which rounds to 368. The steps alternate
    // release and use block sizes from 1 to 4096.
    const Step steps[] = { { 96000.0, 64, false, 1600 }, { 44100.0, 4096, true, 735 }, { 48000.0, 1, false, 800 },
                           { 22050.0, 333, true, 368 }, { 48000.0, 512, false, 800 } };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (std::to_string ((int) step.rate) + " Hz, " + std::to_string (step.blockSize));

        // Twenty blocks at the previous settings run first, so the state is recorded mid-stream.
        for (int block = 0; block < 20; ++block)
            ASSERT_TRUE (allFinite (h.run (h.maxBlock, noise)));

        const Kept before (p);

        if (step.releaseFirst)
            p.releaseResources();

        p.setRateAndBufferSizeDetails (step.rate, step.blockSize);
        p.prepareToPlay (step.rate, step.blockSize);
        // The harness takes the new settings too, so its later blocks match what the processor was
        // prepared for.
        h.sampleRate = step.rate;
        h.maxBlock = step.blockSize;

        EXPECT_TRUE (Kept (p) == before);
        EXPECT_EQ (p.getControlPeriod(), step.expectedPeriod);

        const auto ticks = p.getTickCount();
        // Runs about a tenth of a second: at 48000 Hz and 512 samples that is 48000 / 10 / 512 = 9
        // blocks plus one. At least five control ticks must follow.
        for (int n = 0; n < (int) step.rate / 10 / step.blockSize + 1; ++n)
            ASSERT_TRUE (allFinite (h.run (step.blockSize, noise)));
        EXPECT_GE (p.getTickCount(), ticks + 5);
    }

    EXPECT_TRUE (p.field.hasSnap[0].load());
    // The first path is still the same four-point path after all five steps.
    EXPECT_EQ (p.scanPathToString (0), "0.1000,0.2000;0.8000,0.3000;0.5000,0.9000;0.2000,0.6000");
}

TEST (ChangingConditions, EmptyBlocksChangeNothing)
{
    ProcessorHarness h (48000.0, 512);
    auto& p = h.processor;
    FullPatch::everything (p);
    h.run (512, noise);

    const Kept before (p);
    const auto ticks = p.getTickCount();

    // A thousand blocks with no samples advance no control ticks.
    for (int n = 0; n < 1000; ++n)
        h.run (0);

    EXPECT_TRUE (Kept (p) == before);
    EXPECT_EQ (p.getTickCount(), ticks);
    EXPECT_TRUE (publishedValuesFinite (p));
}

TEST (ChangingConditions, MoreChannelsThanTheLayoutStayFinite)
{
    for (const int layoutChannels : { 1, 2 })
    {
        SCOPED_TRACE (std::to_string (layoutChannels) + "-channel layout");
        ProcessorHarness h (48000.0, 512, layoutChannels);
        auto& p = h.processor;
        FullPatch::everything (p);

        // Six channels against a one- or two-channel layout: the channels beyond the layout must
        // still come out finite.
        juce::AudioBuffer<float> wide (6, 512);
        juce::MidiBuffer midi;

        for (int block = 0; block < 100; ++block)
        {
            for (int ch = 0; ch < wide.getNumChannels(); ++ch)
                for (int i = 0; i < 512; ++i)
                    wide.setSample (ch, i, noise (ch, block * 512 + i));

            p.processBlock (wide, midi);
            ASSERT_TRUE (allFinite (wide)) << "block " << block;
        }

        // 100 blocks of 512 samples at a period of 800 give 64 ticks, which clears the bound of
        // 60.
        EXPECT_GT (p.getTickCount(), 60u);
    }
}

TEST (ChangingConditions, BypassMidStreamPassesTheInputAsItIsAndTheFieldRuns)
{
    ProcessorHarness h (48000.0, 512);
    auto& p = h.processor;
    FullPatch::everything (p);

    // A NaN, an infinity, a subnormal and an over-range 5.0, placed on every 50th sample in turn.
    const float odd[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e-40f, 5.0f };
    auto input = [&] (int ch, int i) { return i % 50 == 0 ? odd[(size_t) (i / 50) % 4] : noise (ch, i); };

    for (int round = 0; round < 3; ++round)
    {
        for (int block = 0; block < 20; ++block)
            ASSERT_TRUE (allFinite (h.run (512, input)));

        p.setParam (ParamId::bypass, 1.0f);
        const auto fieldBefore = p.field.v;
        const auto ticks = p.getTickCount();

        for (int block = 0; block < 20; ++block)
        {
            const auto& out = h.run (512, input);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                {
                    const float in = input (ch, i);
                    const float o = out.getSample (ch, i);
                    // NaN never equals itself, so a NaN input passes only if the output is also
                    // NaN. Every other sample must come out identical to its input.
                    ASSERT_TRUE (std::isnan (in) ? std::isnan (o) : o == in) << "sample " << i;
                }
        }

        EXPECT_GT (p.getTickCount(), ticks + 10);
        // The field keeps moving while the audio is bypassed.
        EXPECT_NE (p.field.v, fieldBefore);
        EXPECT_TRUE (publishedValuesFinite (p));
        p.setParam (ParamId::bypass, 0.0f);
    }
}

TEST (ChangingConditions, NonFiniteAndSubnormalInputNeverReachesTheOutputOrTheField)
{
    struct Garbage
    {
        const char* name;
        float value;
    };

    const Garbage kinds[] = { { "NaN", std::numeric_limits<float>::quiet_NaN() },
                              { "+inf", std::numeric_limits<float>::infinity() },
                              { "-inf", -std::numeric_limits<float>::infinity() },
                              { "subnormal", 1e-40f },
                              { "huge", 3e38f } };

    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        ProcessorHarness h (48000.0, 512);
        auto& p = h.processor;
        FullPatch::everything (p);
        p.setParam (ParamId::envDepth, 1.0f);
        p.setParam (ParamId::mix, 0.5f);

        for (int block = 0; block < 30; ++block)
        {
            // Garbage goes into blocks 5 to 14 on every third sample, followed by fifteen clean
            // blocks to recover.
            const bool garbage = block >= 5 && block < 15;
            const auto& out = h.run (512, [&] (int ch, int i) { return garbage && i % 3 == 0 ? kind.value : noise (ch, i); });
            ASSERT_TRUE (allFinite (out)) << "block " << block;
            ASSERT_TRUE (publishedValuesFinite (p)) << "block " << block;
        }

        EXPECT_TRUE (fieldInRange (p));

        // Clean input sounds again.
        const auto& out = h.run (512, noise);
        float peak = 0.0f;
        for (int i = 0; i < 512; ++i)
            peak = std::max (peak, std::abs (out.getSample (0, i)));
        // A peak above 0.01 shows the output was not left silent after the garbage.
        EXPECT_GT (peak, 0.01f);
    }
}
