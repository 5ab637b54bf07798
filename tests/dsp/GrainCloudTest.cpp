#include <gtest/gtest.h>

#include "dsp/GrainCloud.h"
#include "support/ReferenceGrains.h"
#include "support/SignalMeasure.h"
#include "support/StageRunner.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int tenMs = 480; // the fixed part of every grain delay at 48 kHz

/** A different sine per channel, so crossed channels would show. */
juce::AudioBuffer<float> twoTones (int channels, int numSamples)
{
    return StageRunner::makeSignal (channels, numSamples, [] (int c, int i)
    {
        return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * (c == 0 ? 997.0 : 1499.0) * i / rate);
    });
}

/** Largest |y[n] - expected[n]| over channels and samples from..n, relative to 0.5. */
template <typename Expected>
float worstError (const juce::AudioBuffer<float>& y, int from, Expected&& expected)
{
    float worst = 0.0f;
    for (int c = 0; c < y.getNumChannels(); ++c)
        for (int i = from; i < y.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (y.getSample (c, i) - expected (c, i)));
    return worst / 0.5f;
}
}

TEST (GrainCloud, WithoutSpreadGrainsSumToTheInputDelayedBy10ms)
{
    // Overlap 2, 3 and 4 (density 1/3, 2/3, 1) with 50 ms grains (2400 samples, a
    // multiple of each overlap), stereo, mono, and a mono buffer into a stereo stage.
    juce::ScopedNoDenormals noDenormals;

    struct Case { float density; int preparedChannels, bufferChannels; };
    const Case cases[] = { { 1.0f / 3.0f, 2, 2 }, { 2.0f / 3.0f, 2, 2 }, { 1.0f, 2, 2 },
                           { 1.0f / 3.0f, 1, 1 }, { 1.0f, 2, 1 } };

    for (const auto& c : cases)
    {
        GrainCloud grains;
        grains.prepare (rate, c.preparedChannels);
        grains.setParams (50.0f, c.density, 0.0f, 1.0f);

        const auto input = twoTones (c.bufferChannels, 48000);
        auto output = input;
        StageRunner::processAll (grains, output);

        const int steady = tenMs + 2400;
        EXPECT_LT (worstError (output, steady, [&] (int ch, int i) { return input.getSample (ch, i - tenMs); }), 1e-4f)
            << "density " << c.density << ", " << c.bufferChannels << " channel(s)";

        const double level = SignalMeasure::amplitudeAt (output, 0, steady, 24000, 997.0, rate);
        EXPECT_NEAR (level, 0.5, 1e-4) << "density " << c.density;
    }
}

TEST (GrainCloud, GrainLengthIsRoundedAtLeast64AndAtMostHalfTheRing)
{
    // Density 0 plays one grain at a time, one every grain length, so a constant input
    // comes out as Hann pulses from 0 to 2 whose period is the grain length.
    juce::ScopedNoDenormals noDenormals;

    struct Case { float sizeMs; double sampleRate; int length; };
    const Case cases[] = { { 10.0f, 44100.0, 441 },
                           { 10.0f, 44050.0, 441 },  // 440.5 rounds away from zero
                           { 60.0f, 48000.0, 2880 },
                           { 10.0f, 4000.0, 64 },    // 40 samples, raised to 64
                           { 5000.0f, 1000.0, 1002 } }; // half of a (2 * 1000 + 4)-sample ring

    for (const auto& c : cases)
    {
        GrainCloud grains;
        grains.prepare (c.sampleRate, 1);
        grains.setParams (c.sizeMs, 0.0f, 0.0f, 1.0f);

        const int start = (int) (0.01 * c.sampleRate) + 2 * c.length;
        auto signal = StageRunner::makeSignal (1, start + 6 * c.length, [] (int, int) { return 1.0f; });
        StageRunner::processAll (grains, signal);

        std::vector<int> upCrossings;
        const float* y = signal.getReadPointer (0);
        for (int i = start; i < signal.getNumSamples(); ++i)
            if (y[i - 1] < 1.0f && y[i] >= 1.0f)
                upCrossings.push_back (i);

        ASSERT_GE (upCrossings.size(), 5u) << c.sizeMs << " ms at " << c.sampleRate;
        for (size_t k = 1; k < upCrossings.size(); ++k)
            EXPECT_EQ (upCrossings[k] - upCrossings[k - 1], c.length) << c.sizeMs << " ms at " << c.sampleRate;

        const int n = signal.getNumSamples() - start;
        EXPECT_NEAR (SignalMeasure::peak (y + start, n), 2.0f, 1e-3f);
        EXPECT_LT (*std::min_element (y + start, y + signal.getNumSamples()), 1e-3f);
    }
}

TEST (GrainCloud, MixBlendsTheInputWithTheGrains)
{
    juce::ScopedNoDenormals noDenormals;

    for (float mix : { 0.0f, 0.25f, 0.7f })
    {
        GrainCloud grains;
        grains.prepare (rate, 2);
        grains.setParams (50.0f, 1.0f, 0.0f, mix);

        const auto input = twoTones (2, 24000);
        auto output = input;
        StageRunner::processAll (grains, output);

        const int from = mix == 0.0f ? 0 : tenMs + 2400;
        EXPECT_LT (worstError (output, from, [&] (int ch, int i)
        {
            return (1.0f - mix) * input.getSample (ch, i) + mix * input.getSample (ch, std::max (0, i - tenMs));
        }), 1e-4f) << "mix " << mix;

        if (mix == 0.0f)
        {
            EXPECT_EQ (SignalMeasure::maxDifference (output, input, 0, input.getNumSamples()), 0.0f);
        }
    }
}

TEST (GrainCloud, SpreadScattersGrainDelaysBetween10msAnd900ms)
{
    // Every grain keeps the delay it started with: 10 ms plus up to 890 ms times spread.
    juce::ScopedNoDenormals noDenormals;

    for (float spread : { 0.0f, 0.25f, 1.0f })
    {
        GrainCloud grains;
        grains.prepare (rate, 1);
        grains.setParams (20.0f, 1.0f, spread, 1.0f);

        const double longest = tenMs + spread * (0.9 * rate - tenMs);
        double shortestSeen = 1e9, longestSeen = 0.0;
        auto block = StageRunner::makeSignal (1, 64, [] (int, int) { return 0.1f; });

        for (int b = 0; b < 3000; ++b)
        {
            grains.process (block);

            for (const auto& v : grains.grainVoices)
            {
                if (! v.active)
                    continue;
                double delay = grains.writePos - (double) v.pos;
                if (delay < 0.0)
                    delay += grains.bufferLength;
                shortestSeen = std::min (shortestSeen, delay);
                longestSeen = std::max (longestSeen, delay);
            }
        }

        const double tolerance = 0.02; // float read positions near the ring's end
        EXPECT_GE (shortestSeen, tenMs - tolerance) << "spread " << spread;
        EXPECT_LE (longestSeen, longest + tolerance) << "spread " << spread;
        // 800 grains cover the whole range.
        EXPECT_LT (shortestSeen, tenMs + 0.01 * (longest - tenMs) + tolerance) << "spread " << spread;
        EXPECT_GT (longestSeen, longest - 0.01 * (longest - tenMs) - tolerance) << "spread " << spread;
    }
}

TEST (GrainCloud, GrainsReadBetweenSamples)
{
    // Two fresh clouds draw the same delays. Fed a constant 1, one shows the window;
    // fed a ramp, the other shows window * (n - delay) * slope. Their ratio gives each
    // grain's delay, which spread makes fractional: the ring is read between samples.
    juce::ScopedNoDenormals noDenormals;
    constexpr float slope = 1.0e-5f;
    constexpr int n = 96000;

    GrainCloud windowCloud, rampCloud;
    for (auto* g : { &windowCloud, &rampCloud })
    {
        g->prepare (rate, 1);
        g->setParams (20.0f, 0.0f, 1.0f, 1.0f);
    }

    auto window = StageRunner::makeSignal (1, n, [] (int, int) { return 1.0f; });
    auto ramp = StageRunner::makeSignal (1, n, [] (int, int i) { return (float) i * slope; });
    StageRunner::processAll (windowCloud, window);
    StageRunner::processAll (rampCloud, ramp);

    int measured = 0, fractional = 0;
    for (int i = 0; i < n; ++i)
    {
        const float w = window.getSample (0, i);
        const double readIndex = ramp.getSample (0, i) / (w * slope);
        if (w < 0.5f || readIndex < 2.0)
            continue; // window edge, or a grain reading the not yet recorded ring

        const double delay = i - readIndex;
        ASSERT_GE (delay, tenMs - 0.02) << i;
        ASSERT_LE (delay, 0.9 * rate + 0.02) << i;
        ++measured;
        fractional += std::abs (delay - std::round (delay)) > 0.2 ? 1 : 0;
    }

    EXPECT_GT (measured, 10000);
    EXPECT_GT (fractional, measured / 4);
}

TEST (GrainCloud, DelaysFollowOneSeededSequenceThatPrepareDoesNotRestart)
{
    juce::ScopedNoDenormals noDenormals;

    auto render = [] (GrainCloud& grains)
    {
        grains.prepare (rate, 1);
        grains.setParams (30.0f, 0.5f, 1.0f, 1.0f);
        auto signal = twoTones (1, 48000);
        StageRunner::processAll (grains, signal);
        return signal;
    };

    GrainCloud first, second;
    const auto a = render (first);
    const auto b = render (second);
    EXPECT_EQ (SignalMeasure::maxDifference (a, b, 0, a.getNumSamples()), 0.0f);

    // A second prepare keeps drawing from where the generator stands.
    const auto again = render (first);
    EXPECT_GT (SignalMeasure::maxDifference (a, again, 0, a.getNumSamples()), 0.1f);
}

// The cloud runs a stretch at a time, voice by voice, and grains of one length share
// their window's values. Whatever the settings do from block to block (a steady size,
// a size moving every block, two sizes taking turns, density and spread moving), every
// output sample must be the plain sample-by-sample cloud's, bit for bit.
TEST (GrainCloud, MatchesThePlainSampleBySampleCloudBitForBit)
{
    juce::ScopedNoDenormals noDenormals;

    struct Settings { float sizeMs, density, spread, mix; };
    using Schedule = std::function<Settings (int block, juce::Random&)>;

    struct Case
    {
        const char* name;
        int channels;
        std::vector<int> blockSizes;
        Schedule settings;
    };

    const Case cases[] = {
        { "steady, stereo", 2, { 512 }, [] (int, juce::Random&) { return Settings { 60.0f, 0.5f, 0.3f, 0.5f }; } },
        { "size moving every block, stereo", 2, { 512, 64, 300 },
          [] (int b, juce::Random&) { return Settings { 40.0f + 0.37f * (float) (b % 200), 0.6f, 0.5f, 0.7f }; } },
        { "two sizes taking turns, mono", 1, { 256, 33 },
          [] (int b, juce::Random&) { return Settings { (b / 3) % 2 == 0 ? 20.0f : 31.0f, 1.0f, 1.0f, 1.0f }; } },
        { "everything moving, blocks of any size", 2, { 1, 700, 64, 5, 512 },
          [] (int, juce::Random& r) { return Settings { 2.0f + 300.0f * r.nextFloat(), r.nextFloat(), r.nextFloat(), r.nextFloat() }; } },
        { "tiny grains, every voice busy", 2, { 128 },
          [] (int b, juce::Random&) { return Settings { b % 50 < 25 ? 900.0f : 1.0f, 1.0f, 1.0f, 1.0f }; } },
    };

    for (const auto& c : cases)
    {
        GrainCloud fast;
        ReferenceGrains plain;
        fast.prepare (rate, c.channels);
        plain.prepare (rate, c.channels);

        auto expected = twoTones (c.channels, 4 * 48000);
        auto actual = expected;
        juce::Random fastRandom (4), plainRandom (4);
        int block = 0;

        for (int start = 0; start < expected.getNumSamples(); ++block)
        {
            const int n = std::min (c.blockSizes[(size_t) block % c.blockSizes.size()], expected.getNumSamples() - start);
            const auto f = c.settings (block, fastRandom);
            const auto p = c.settings (block, plainRandom);
            fast.setParams (f.sizeMs, f.density, f.spread, f.mix);
            plain.setParams (p.sizeMs, p.density, p.spread, p.mix);

            juce::AudioBuffer<float> fastBlock (actual.getArrayOfWritePointers(), c.channels, start, n);
            juce::AudioBuffer<float> plainBlock (expected.getArrayOfWritePointers(), c.channels, start, n);
            fast.process (fastBlock);
            plain.process (plainBlock);
            start += n;
        }

        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_EQ (std::memcmp (actual.getReadPointer (ch), expected.getReadPointer (ch), sizeof (float) * (size_t) actual.getNumSamples()), 0)
                << c.name << ", channel " << ch;
    }
}

// A restart after silence sounds exactly as a fresh cloud: the generator, the grain clock
// and the voices start again, and where the grains read no longer depends on how long the
// cloud ran. The settings apply at once when asked to.
TEST (GrainCloud, ARestartAfterSilenceSoundsAsAFreshCloud)
{
    juce::ScopedNoDenormals noDenormals;

    for (const int silence : { 1, 37123, 250001 })
    {
        GrainCloud fresh, restarted;
        fresh.prepare (rate, 2);
        restarted.prepare (rate, 2);

        restarted.setParams (80.0f, 0.9f, 0.7f, 0.3f);
        auto quiet = StageRunner::makeSignal (2, silence, [] (int, int) { return 0.0f; });
        StageRunner::processAll (restarted, quiet, 300);
        restarted.restart();
        restarted.jumpToNextSettings();

        fresh.setParams (30.0f, 0.5f, 1.0f, 1.0f);
        restarted.setParams (30.0f, 0.5f, 1.0f, 1.0f);
        auto a = twoTones (2, 96000);
        auto b = a;
        StageRunner::processAll (fresh, a);
        StageRunner::processAll (restarted, b);

        EXPECT_GT (SignalMeasure::rms (a.getReadPointer (0), a.getNumSamples()), 0.1);
        EXPECT_EQ (SignalMeasure::maxDifference (a, b, 0, a.getNumSamples()), 0.0f) << silence << " samples of silence before";
    }
}

// A restart under a sounding signal: the recording stays, turned so that recording goes
// on at index 0, and the grains that sounded fade out instead of stopping.
TEST (GrainCloud, ARestartKeepsTheRecordingAndFadesTheSoundingGrains)
{
    juce::ScopedNoDenormals noDenormals;
    constexpr int before = 48000 + 4321;
    const auto input = StageRunner::makeSine (2, before + 24000, 110.0, rate);

    GrainCloud grains;
    grains.prepare (rate, 2);
    grains.setParams (60.0f, 0.6f, 0.4f, 1.0f);

    auto output = input;
    StageRunner::processRange (grains, output, 0, before);
    grains.restart();

    EXPECT_EQ (grains.writePos, 0);
    const int length = grains.bufferLength;
    for (int ch = 0; ch < 2; ++ch)
        for (int k = 1; k <= length; ++k)
            ASSERT_EQ (grains.buffers[(size_t) ch][(size_t) (length - k)], before - k >= 0 ? input.getSample (ch, before - k) : 0.0f)
                << "channel " << ch << ", " << k << " samples back";

    StageRunner::processRange (grains, output, before, output.getNumSamples());

    // The largest step between samples: around the restart no more than in the steady
    // cloud before it. (The cloud sounds there: stopping its grains would step.)
    ASSERT_GT (std::abs (output.getSample (0, before - 1)), 0.1f);
    auto largestStep = [&] (int from, int to)
    {
        float largest = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = from; i < to; ++i)
                largest = std::max (largest, std::abs (output.getSample (ch, i) - output.getSample (ch, i - 1)));
        return largest;
    };

    const float steady = largestStep (before - 12000, before);
    EXPECT_LE (largestStep (before, before + 2400), 1.1f * steady);
    EXPECT_GT (SignalMeasure::rms (output.getReadPointer (0, before), 2400), 0.1);
}
