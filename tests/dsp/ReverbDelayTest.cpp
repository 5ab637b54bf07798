#include <gtest/gtest.h>

#include "dsp/ReverbDelay.h"
#include "support/SignalMeasure.h"
#include "support/StageRunner.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int settled = 1000; // the reverb glides to new settings over 10 ms (480 samples)

juce::AudioBuffer<float> impulseAt (int position, int channels, int numSamples)
{
    return StageRunner::makeSignal (channels, numSamples, [=] (int, int i) { return i == position ? 1.0f : 0.0f; });
}

/** Output of a fresh stage (delay mix 0, so only the reverb acts) for an impulse at
    `settled` in the channels listed. */
juce::AudioBuffer<float> reverbResponse (int preparedChannels, int bufferChannels, float roomSize, float reverbMix,
                                         std::initializer_list<int> impulseChannels)
{
    ReverbDelay space;
    space.prepare (rate, preparedChannels);
    space.setParams (100.0, 0.0f, 0.0f, roomSize, reverbMix);

    juce::AudioBuffer<float> signal (bufferChannels, 48000);
    signal.clear();
    for (int c : impulseChannels)
        signal.setSample (c, settled, 1.0f);

    StageRunner::processAll (space, signal);
    return signal;
}

double tailRms (const juce::AudioBuffer<float>& b, int channel, double fromSeconds, double toSeconds)
{
    const int from = settled + (int) (fromSeconds * rate);
    return SignalMeasure::rms (b.getReadPointer (channel, from), (int) ((toSeconds - fromSeconds) * rate));
}
}

TEST (ReverbDelay, AnImpulseComesBackAfterTheFreeOrSyncedDelayTime)
{
    juce::ScopedNoDenormals noDenormals;

    struct Case { const char* name; bool sync; float freeMs; float division; double samples; };
    const Case cases[] = {
        { "350 ms free", false, 350.0f, 3.0f, 16800.0 },
        { "1/4 at 120 BPM", true, 350.0f, 3.0f, 24000.0 },
        { "1/8. (fraction of the item dropped)", true, 350.0f, 4.7f, 18000.0 },
        { "1/16T, 83.33 ms", true, 350.0f, 7.0f, 4000.0 },
        { "item above the list clamps to 1/16T", true, 350.0f, 11.0f, 4000.0 },
        { "1/1 limited to the line", true, 350.0f, 0.0f, (int) (rate * 1.2) + 4 - 2 },
        { "below one sample", false, 0.001f, 0.0f, 1.0 },
        { "10.5 samples", false, 0.21875f, 0.0f, 10.5 },
    };

    for (const auto& c : cases)
    {
        ReverbDelay space;
        space.prepare (rate, 1);
        space.setParams (ReverbDelay::delayTimeMs (c.sync, c.freeMs, c.division, 120.0), 0.0f, 1.0f, 0.5f, 0.0f);

        auto signal = impulseAt (settled, 1, settled + (int) c.samples + 200);
        StageRunner::processAll (space, signal);

        // The echo's centre of mass sits at the delay, spread over at most two samples.
        double weight = 0.0, moment = 0.0;
        int first = -1, last = -1;
        for (int i = 0; i < signal.getNumSamples(); ++i)
        {
            const float y = std::abs (signal.getSample (0, i));
            if (y == 0.0f)
                continue;
            weight += y;
            moment += y * (double) (i - settled);
            first = first < 0 ? i : first;
            last = i;
        }

        ASSERT_GT (weight, 0.0) << c.name;
        EXPECT_NEAR (moment / weight, c.samples, 1e-3) << c.name;
        EXPECT_LE (last - first, 1) << c.name;
    }
}

TEST (ReverbDelay, FeedbackIsCappedAt095)
{
    // A constant input settles where the line holds 1 / (1 - feedback): the damping
    // in the loop passes a constant unchanged.
    juce::ScopedNoDenormals noDenormals;

    struct Case { float requested; double steady; };
    const Case cases[] = { { -0.5f, 1.0 }, { 0.5f, 2.0 }, { 0.95f, 20.0 }, { 1.5f, 20.0 }, { 40.0f, 20.0 } };

    for (const auto& c : cases)
    {
        ReverbDelay space;
        space.prepare (rate, 1);
        space.setParams (1.0, c.requested, 1.0f, 0.5f, 0.0f);

        auto signal = StageRunner::makeSignal (1, 3 * 48000, [] (int, int) { return 1.0f; });
        for (int s = 0; s < signal.getNumSamples(); s += 512)
        {
            juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), 1, s, std::min (512, signal.getNumSamples() - s));
            space.processDelay (block);
        }

        EXPECT_NEAR (signal.getSample (0, signal.getNumSamples() - 1), c.steady, 1e-3 * c.steady) << c.requested;
    }
}

TEST (ReverbDelay, OnlyTheFedBackSignalIsDamped)
{
    juce::ScopedNoDenormals noDenormals;
    constexpr int delay = 1000;

    ReverbDelay space;
    space.prepare (rate, 1);
    space.setParams (delay / 48.0, 0.5f, 1.0f, 0.5f, 0.0f);

    auto signal = impulseAt (0, 1, 3 * delay);
    space.processDelay (signal);
    const float* y = signal.getReadPointer (0);

    EXPECT_EQ (y[delay], 1.0f); // the first echo is the input itself
    EXPECT_EQ (SignalMeasure::peak (y + delay + 1, delay - 1), 0.0f);

    // The second echo went round the loop once: smeared by the low-pass (its peak well
    // below the feedback), yet carrying the feedback's share of the level in total.
    double total = 0.0;
    for (int i = 2 * delay; i < 3 * delay; ++i)
        total += y[i];
    EXPECT_NEAR (total, 0.5, 1e-4);
    EXPECT_LT (SignalMeasure::peak (y + 2 * delay, delay), 0.2f);
}

TEST (ReverbDelay, MixZeroPassesTheInputWhileTheEchoRunsOn)
{
    juce::ScopedNoDenormals noDenormals;
    constexpr int half = 48000;

    ReverbDelay mixedLater, wetThroughout;
    for (auto* s : { &mixedLater, &wetThroughout })
        s->prepare (rate, 2);
    mixedLater.setParams (120.0, 0.6f, 0.0f, 0.5f, 0.0f);
    wetThroughout.setParams (120.0, 0.6f, 0.6f, 0.5f, 0.0f);

    juce::Random random (8);
    const auto input = StageRunner::makeSignal (2, 2 * half, [&] (int, int i) { return i < 2000 ? random.nextFloat() - 0.5f : 0.0f; });
    auto a = input, b = input;

    juce::AudioBuffer<float> firstA (a.getArrayOfWritePointers(), 2, 0, half);
    juce::AudioBuffer<float> wholeB (b.getArrayOfWritePointers(), 2, 0, 2 * half);
    mixedLater.processDelay (firstA);
    wetThroughout.processDelay (wholeB);
    EXPECT_EQ (SignalMeasure::maxDifference (a, input, 0, half), 0.0f);

    // The mix glides to 0.6 across one block; after it, the echoes of the noise burst
    // are already there, exactly as if mixed all along.
    mixedLater.setParams (120.0, 0.6f, 0.6f, 0.5f, 0.0f);
    juce::AudioBuffer<float> glide (a.getArrayOfWritePointers(), 2, half, 512);
    juce::AudioBuffer<float> rest (a.getArrayOfWritePointers(), 2, half + 512, half - 512);
    mixedLater.processDelay (glide);
    mixedLater.processDelay (rest);

    EXPECT_GT (SignalMeasure::rms (a.getReadPointer (0, half + 512), half - 512), 1e-4);
    EXPECT_EQ (SignalMeasure::maxDifference (a, b, half + 512, 2 * half), 0.0f);
}

TEST (ReverbDelay, MonoRunsTheReverbMonoAndStereoRunsItStereo)
{
    juce::ScopedNoDenormals noDenormals;

    const auto stereo = reverbResponse (2, 2, 0.5f, 1.0f, { 0, 1 });
    const auto mono = reverbResponse (1, 1, 0.5f, 1.0f, { 0 });
    const auto monoBufferInStereoStage = reverbResponse (2, 1, 0.5f, 1.0f, { 0 });
    const auto leftOnly = reverbResponse (2, 2, 0.5f, 1.0f, { 0 });
    const int n = stereo.getNumSamples();

    EXPECT_GT (tailRms (mono, 0, 0.05, 0.5), 1e-3);
    EXPECT_EQ (SignalMeasure::maxDifference (mono, monoBufferInStereoStage, 0, n), 0.0f);

    // The stereo reverb feeds both channels' sum into two differently tuned halves; its
    // left half is the mono reverb fed the same sum.
    auto twiceMono = mono;
    twiceMono.applyGain (2.0f);
    EXPECT_LT (SignalMeasure::maxDifference (stereo, twiceMono, 0, n), 1e-5f);

    EXPECT_GT (SignalMeasure::maxDifference (stereo.getReadPointer (0), stereo.getReadPointer (1), n), 0.01f);
    EXPECT_GT (tailRms (leftOnly, 1, 0.05, 0.5), 1e-3);
}

TEST (ReverbDelay, RoomSizeLengthensTheTailAndMixZeroHasNone)
{
    juce::ScopedNoDenormals noDenormals;

    EXPECT_EQ (tailRms (reverbResponse (2, 2, 1.0f, 0.0f, { 0, 1 }), 0, 0.001, 0.9), 0.0);

    double previous = 0.0;
    for (float size : { 0.0f, 0.5f, 1.0f })
    {
        const double late = tailRms (reverbResponse (2, 2, size, 1.0f, { 0, 1 }), 0, 0.4, 0.9);
        EXPECT_GT (late, 2.0 * previous) << "size " << size;
        previous = late;
    }
}

TEST (ReverbDelay, ReverbMixZeroPassesTheSignalAtItsLevel)
{
    juce::ScopedNoDenormals noDenormals;
    constexpr double rate = 48000.0;
    constexpr int n = 9600;

    ReverbDelay stage;
    stage.prepare (rate, 2);
    stage.setParams (300.0, 0.0f, 0.0f, 0.5f, 0.0f);

    juce::AudioBuffer<float> buffer (2, n);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
            buffer.setSample (ch, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * i / rate));

    stage.processReverb (buffer);

    // Past the reverb's short gain ramp the sine leaves at the level it came in.
    EXPECT_NEAR (SignalMeasure::amplitudeAt (buffer, 0, n / 2, n / 2, 440.0, rate), 0.5, 0.005);
    EXPECT_NEAR (SignalMeasure::amplitudeAt (buffer, 1, n / 2, n / 2, 440.0, rate), 0.5, 0.005);
}
