#include <gtest/gtest.h>

#include "dsp/FreqShifter.h"
#include "support/SignalMeasure.h"
#include "support/StageRunner.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int settle = 24000; // the allpass chains ring for a few thousand samples
constexpr int window = 48000; // one-hertz resolution

FreqShifter makeShifter (double shiftHz, float mix, int channels = 2)
{
    FreqShifter s;
    s.prepare (rate, channels);
    s.setParams (shiftHz, mix);
    return s;
}

juce::AudioBuffer<float> noise (int channels, int numSamples, int seed)
{
    juce::Random random (seed);
    return StageRunner::makeSignal (channels, numSamples, [&] (int, int) { return random.nextFloat() - 0.5f; });
}
}

TEST (FreqShifter, MovesSinesByTheShiftWithTheOtherSidebandFarBelow)
{
    juce::ScopedNoDenormals noDenormals;

    struct Case { double inputHz, shiftHz; };
    // 50 Hz at 100 Hz keeps both sidebands away from 0 Hz.
    const Case cases[] = { { 100.0, 50.0 }, { 1000.0, 100.0 }, { 5000.0, 100.0 }, { 15000.0, 100.0 } };

    for (const auto& c : cases)
    {
        for (double direction : { 1.0, -1.0 })
        {
            auto shifter = makeShifter (direction * c.shiftHz, 1.0f);
            auto signal = StageRunner::makeSine (2, settle + window, c.inputHz, rate);
            StageRunner::processAll (shifter, signal);

            // After dozens of turns either way the phase is still within one turn.
            EXPECT_GE (shifter.phase, 0.0);
            EXPECT_LT (shifter.phase, juce::MathConstants<double>::twoPi);

            const double wanted = SignalMeasure::amplitudeAt (signal, 0, settle, window, c.inputHz + direction * c.shiftHz, rate);
            const double image = SignalMeasure::amplitudeAt (signal, 0, settle, window, c.inputHz - direction * c.shiftHz, rate);
            const double original = SignalMeasure::amplitudeAt (signal, 0, settle, window, c.inputHz, rate);
            const double rejectionDb = SignalMeasure::toDb (wanted / image);

            const auto label = juce::String (c.inputHz) + " Hz " + (direction > 0 ? "up" : "down");
            RecordProperty (("sideband_rejection_dB " + label).toStdString(), juce::String (rejectionDb, 1).toStdString());

            EXPECT_NEAR (wanted, 0.5, 0.005) << label;
            EXPECT_GT (rejectionDb, 40.0) << label;
            EXPECT_LT (original, 1e-4) << label;
            EXPECT_EQ (SignalMeasure::maxDifference (signal.getReadPointer (0), signal.getReadPointer (1), signal.getNumSamples()), 0.0f)
                << label << ": both channels alike";
        }
    }
}

TEST (FreqShifter, ZeroShiftRightAfterPrepareIsAnAllpassCopy)
{
    // The oscillator stands at phase 0: the output is path A alone, which changes the
    // phase of every component but not its level.
    juce::ScopedNoDenormals noDenormals;

    for (double f : { 100.0, 1000.0, 5000.0, 15000.0 })
    {
        auto shifter = makeShifter (0.0, 1.0f, 1);
        const auto input = StageRunner::makeSine (1, settle + window, f, rate);
        auto output = input;
        StageRunner::processAll (shifter, output);

        EXPECT_NEAR (SignalMeasure::amplitudeAt (output, 0, settle, window, f, rate), 0.5, 5e-4) << f << " Hz";
        EXPECT_GT (SignalMeasure::maxDifference (output, input, settle, settle + window), 0.01f) << f << " Hz: not a plain copy";
    }
}

TEST (FreqShifter, MixZeroPassesTheInputWhileTheShifterRunsOn)
{
    juce::ScopedNoDenormals noDenormals;
    constexpr int half = 24000;

    auto mixedLater = makeShifter (-230.0, 0.0f);
    auto wetThroughout = makeShifter (-230.0, 1.0f);
    const auto input = noise (2, 2 * half, 5);

    auto a = input;
    auto b = input;
    StageRunner::processRange (mixedLater, a, 0, half);
    StageRunner::processAll (wetThroughout, b);
    EXPECT_EQ (SignalMeasure::maxDifference (a, input, 0, half), 0.0f);

    // The mix glides to 1 across the first block; from then on it sounds exactly as if
    // it had been wet all along.
    mixedLater.setParams (-230.0, 1.0f);
    StageRunner::processRange (mixedLater, a, half, 2 * half);
    EXPECT_EQ (SignalMeasure::maxDifference (a, b, half + 512, 2 * half), 0.0f);
}

TEST (FreqShifter, OscillatorKeepsTimeWhenNoChannelIsProcessed)
{
    juce::ScopedNoDenormals noDenormals;
    constexpr int gap = 1000;

    auto silent = makeShifter (123.0, 1.0f);
    auto channelless = makeShifter (123.0, 1.0f);
    auto fresh = makeShifter (123.0, 1.0f);

    juce::AudioBuffer<float> silence (2, gap);
    silence.clear();
    juce::AudioBuffer<float> noChannels (0, gap);
    silent.process (silence);
    channelless.process (noChannels);

    const auto input = StageRunner::makeSine (2, 4096, 700.0, rate);
    auto a = input, b = input, c = input;
    StageRunner::processAll (silent, a);
    StageRunner::processAll (channelless, b);
    StageRunner::processAll (fresh, c);

    EXPECT_EQ (SignalMeasure::maxDifference (a, b, 0, input.getNumSamples()), 0.0f);
    EXPECT_GT (SignalMeasure::maxDifference (a, c, 0, input.getNumSamples()), 0.1f);
}

// A restart starts the oscillator again at phase 0. With nothing in the allpass memories
// the shifter is a fresh one at once; with a signal in them the old oscillator fades out
// over 10 ms, after which the output is exactly that of an oscillator set back at once.
TEST (FreqShifter, ARestartStartsTheOscillatorAgainWithoutAStep)
{
    juce::ScopedNoDenormals noDenormals;

    {
        auto fresh = makeShifter (90.0, 1.0f);
        auto restarted = makeShifter (90.0, 1.0f);
        auto quiet = StageRunner::makeSignal (2, 30011, [] (int, int) { return 0.0f; });
        StageRunner::processAll (restarted, quiet);
        restarted.restart();

        auto a = noise (2, 48000, 7);
        auto b = a;
        StageRunner::processAll (fresh, a);
        StageRunner::processAll (restarted, b);
        EXPECT_EQ (SignalMeasure::maxDifference (a, b, 0, a.getNumSamples()), 0.0f);
    }

    // Half a cycle of the 90 Hz oscillator after a whole second: a jump to phase 0 from
    // as far away as it gets.
    constexpr int before = 48000 + 267;
    constexpr int fade = 480;
    const auto sine = StageRunner::makeSine (2, before + 4800, 440.0, rate);

    auto shifter = makeShifter (90.0, 1.0f);
    auto faded = sine;
    StageRunner::processRange (shifter, faded, 0, before);
    auto setBack = shifter;
    auto jumped = faded;

    shifter.restart();
    setBack.phase = 0.0;
    StageRunner::processRange (shifter, faded, before, faded.getNumSamples());
    StageRunner::processRange (setBack, jumped, before, jumped.getNumSamples());

    auto largestStep = [] (const juce::AudioBuffer<float>& y, int from, int to)
    {
        float largest = 0.0f;
        for (int ch = 0; ch < y.getNumChannels(); ++ch)
            for (int i = from; i < to; ++i)
                largest = std::max (largest, std::abs (y.getSample (ch, i) - y.getSample (ch, i - 1)));
        return largest;
    };

    const float steady = largestStep (faded, before - 4800, before);
    EXPECT_GT (largestStep (jumped, before, before + 1), 3.0f * steady); // what the fade keeps out
    EXPECT_LE (largestStep (faded, before, before + fade + 1), 1.1f * steady);
    EXPECT_EQ (SignalMeasure::maxDifference (faded, jumped, before + fade, faded.getNumSamples()), 0.0f);
}
