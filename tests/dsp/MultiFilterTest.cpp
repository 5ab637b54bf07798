#include <gtest/gtest.h>

#include "dsp/MultiFilter.h"
#include "support/SignalMeasure.h"
#include "support/StageRunner.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
constexpr double rate = 48000.0;

/** Steady-state gain of a prepared filter for a sine at freqHz, measured over one
    second after half a second of settling. */
double gainAt (MultiFilter filter, double freqHz, double sampleRate = rate)
{
    const int settle = (int) sampleRate / 2;
    const int n = (int) sampleRate;
    auto signal = StageRunner::makeSine (1, settle + n, freqHz, sampleRate);
    StageRunner::processAll (filter, signal);
    return SignalMeasure::amplitudeAt (signal, 0, settle, n, freqHz, sampleRate) / 0.5;
}

MultiFilter makeFilter (float cutoffHz, float q, float morph, double sampleRate = rate, int channels = 1)
{
    MultiFilter f;
    f.prepare (sampleRate, channels);
    f.setParams (cutoffHz, q, morph);
    return f;
}

/** Bilinear-warped frequency relative to the cutoff: where the analogue prototype is read. */
double warped (double freqHz, double cutoffHz)
{
    const double pi = juce::MathConstants<double>::pi;
    return std::tan (pi * freqHz / rate) / std::tan (pi * cutoffHz / rate);
}
}

// At Q 0.5 the two poles coincide: |LP| = 1/(1+w^2), |BP| = w/(1+w^2), |HP| = w^2/(1+w^2),
// and the halfway blends are 1/(2 sqrt(1+w^2)) and w/(2 sqrt(1+w^2)).
TEST (MultiFilter, MorphBlendsLowBandAndHighPass)
{
    juce::ScopedNoDenormals noDenormals;
    constexpr double cutoff = 1000.0;

    struct Response { float morph; double (*magnitude) (double w); };
    const Response responses[] = {
        { 0.0f,  [] (double w) { return 1.0 / (1.0 + w * w); } },
        { 0.25f, [] (double w) { return 0.5 / std::sqrt (1.0 + w * w); } },
        { 0.5f,  [] (double w) { return w / (1.0 + w * w); } },
        { 0.75f, [] (double w) { return 0.5 * w / std::sqrt (1.0 + w * w); } },
        { 1.0f,  [] (double w) { return w * w / (1.0 + w * w); } },
    };

    for (const auto& r : responses)
    {
        for (double f : { 250.0, 500.0, 1000.0, 2000.0, 4000.0 })
        {
            const double expected = r.magnitude (warped (f, cutoff));
            EXPECT_NEAR (gainAt (makeFilter ((float) cutoff, 0.5f, r.morph), f), expected, 1e-3 * expected + 1e-5)
                << "morph " << r.morph << " at " << f << " Hz";
        }
    }
}

TEST (MultiFilter, BandPassAtHalfMorphPassesNoDirectCurrent)
{
    // At morph 0.5 neither the low-pass (which passes DC) nor the high-pass contributes.
    juce::ScopedNoDenormals noDenormals;
    auto filter = makeFilter (1000.0f, 2.0f, 0.5f);
    auto dc = StageRunner::makeSignal (1, 24000, [] (int, int) { return 1.0f; });
    StageRunner::processAll (filter, dc);
    EXPECT_LT (SignalMeasure::peak (dc.getReadPointer (0, 12000), 12000), 1e-6f);
}

TEST (MultiFilter, ResonanceSetsTheLowPassGainAtCutoff)
{
    // A two-pole low-pass has gain Q at its cutoff.
    juce::ScopedNoDenormals noDenormals;
    constexpr double cutoff = 1000.0;

    struct Case { float resonance; double q; };
    const Case cases[] = { { -0.3f, 0.5 }, { 0.0f, 0.5 }, { 0.5f, 5.25 }, { 1.0f, 10.0 }, { 1.7f, 10.0 } };

    for (const auto& c : cases)
    {
        const auto filter = makeFilter ((float) cutoff, MultiFilter::resonanceToQ (c.resonance), 0.0f);
        EXPECT_NEAR (gainAt (filter, cutoff), c.q, 2e-3 * c.q) << "resonance " << c.resonance;
    }
}

TEST (MultiFilter, OnlyFullResonancePeaksNearCutoff)
{
    juce::ScopedNoDenormals noDenormals;
    constexpr double cutoff = 1000.0;
    const double around[] = { 250.0, 500.0, 800.0, 1000.0, 1250.0, 2000.0 };

    // Resonance 0: the low-pass falls monotonically from unity, no peak anywhere.
    const auto flat = makeFilter ((float) cutoff, MultiFilter::resonanceToQ (0.0f), 0.0f);
    double previous = 1.0 + 1e-4;
    for (double f : around)
    {
        const double g = gainAt (flat, f);
        EXPECT_LT (g, previous) << f << " Hz";
        previous = g;
    }

    // Resonance 1: a peak of about +20 dB at the cutoff, well above its neighbours.
    const auto peaked = makeFilter ((float) cutoff, MultiFilter::resonanceToQ (1.0f), 0.0f);
    const double atCutoff = gainAt (peaked, cutoff);
    EXPECT_GT (SignalMeasure::toDb (atCutoff), 19.9);
    EXPECT_GT (atCutoff, 2.0 * gainAt (peaked, 800.0));
    EXPECT_GT (atCutoff, 2.0 * gainAt (peaked, 1250.0));
}

TEST (MultiFilter, CutoffIsLimitedTo20HzAndJustBelowNyquist)
{
    juce::ScopedNoDenormals noDenormals;

    struct Case { float requested; double sampleRate; float effective; };
    const Case cases[] = { { 5.0f, 48000.0, 20.0f }, { -100.0f, 48000.0, 20.0f },
                           { 30000.0f, 48000.0, 23520.0f }, { 20000.0f, 32000.0, 15680.0f } };

    juce::Random random (3);
    const auto noise = StageRunner::makeSignal (1, 4096, [&] (int, int) { return random.nextFloat() - 0.5f; });

    for (const auto& c : cases)
    {
        // The requested cutoff behaves exactly like the limit...
        auto requested = noise;
        auto limit = noise;
        auto a = makeFilter (c.requested, 0.5f, 0.0f, c.sampleRate);
        auto b = makeFilter (c.effective, 0.5f, 0.0f, c.sampleRate);
        StageRunner::processAll (a, requested);
        StageRunner::processAll (b, limit);
        EXPECT_EQ (SignalMeasure::maxDifference (requested, limit, 0, noise.getNumSamples()), 0.0f) << c.requested;

        // ...and the limit is where the low-pass is 6 dB down (Q 0.5).
        EXPECT_NEAR (gainAt (a, c.effective, c.sampleRate), 0.5, 1e-3) << c.requested;
    }
}

TEST (MultiFilter, PrepareSetsAQ07LowPassAt1500HzOrBelowNyquist)
{
    juce::ScopedNoDenormals noDenormals;

    for (const auto& [sampleRate, cutoff] : { std::pair { 48000.0, 1500.0 }, std::pair { 2000.0, 980.0 } })
    {
        MultiFilter filter;
        filter.prepare (sampleRate, 1);
        EXPECT_NEAR (gainAt (filter, cutoff, sampleRate), 0.7, 1e-3) << sampleRate;
        EXPECT_NEAR (gainAt (filter, cutoff / 50.0, sampleRate), 1.0, 1e-3) << sampleRate;
    }
}

TEST (MultiFilter, ChannelsBeyondThePreparedOnesPassUnfiltered)
{
    juce::ScopedNoDenormals noDenormals;
    auto filter = makeFilter (200.0f, 0.7f, 0.0f, rate, 1);
    const auto input = StageRunner::makeSine (2, 4096, 5000.0, rate);
    auto output = input;
    filter.process (output);

    for (int i = 0; i < input.getNumSamples(); ++i)
        ASSERT_EQ (output.getSample (1, i), input.getSample (1, i)) << i;

    EXPECT_LT (SignalMeasure::rms (output.getReadPointer (0, 2048), 2048), 0.01 * SignalMeasure::rms (input.getReadPointer (0, 2048), 2048));
}
