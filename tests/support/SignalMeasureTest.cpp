/*
 * Checks that SignalMeasure reads one component's amplitude without leakage from its neighbours,
 * and that a NaN counts as the largest difference and peak.
 */
#include <gtest/gtest.h>

#include "support/SignalMeasure.h"
#include "support/StageRunner.h"

// The stage tests rest on this measurement, so it must read what it claims to read.
TEST (SignalMeasure, ReadsTheAmplitudeOfOneComponentAndIgnoresNeighbours)
{
    constexpr double rate = 48000.0;
    // One second at 48 kHz gives bins 1 Hz wide, so 1050 Hz lies 50 bins from 1000 Hz.
    constexpr int n = 48000;

    // 0.5 at 1000 Hz plus 0.01 at 1050 Hz.
    auto mix = StageRunner::makeSignal (1, n, [] (int, int i)
    {
        const double t = i / rate;
        return (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t + 0.3)
                      + 0.01 * std::sin (juce::MathConstants<double>::twoPi * 1050.0 * t));
    });

    // The phase offset of 0.3 does not change the reading, since amplitudeAt takes the magnitude
    // of the sum.
    EXPECT_NEAR (SignalMeasure::amplitudeAt (mix, 0, 0, n, 1000.0, rate), 0.5, 1e-5);
    EXPECT_NEAR (SignalMeasure::amplitudeAt (mix, 0, 0, n, 1050.0, rate), 0.01, 1e-5);
    // No component lies at 950 Hz, so any reading there is leakage from the 0.5 tone 50 bins away.
    EXPECT_LT (SignalMeasure::amplitudeAt (mix, 0, 0, n, 950.0, rate), 1e-6);
}

TEST (SignalMeasure, NaNCountsAsTheLargestDifference)
{
    const float clean[] = { 0.0f, 1.0f, 0.5f };
    const float broken[] = { 0.0f, std::numeric_limits<float>::quiet_NaN(), 0.5f };

    EXPECT_EQ (SignalMeasure::maxDifference (clean, clean, 3), 0.0f);
    // The NaN must give infinity whichever argument holds it.
    EXPECT_TRUE (std::isinf (SignalMeasure::maxDifference (clean, broken, 3)));
    EXPECT_TRUE (std::isinf (SignalMeasure::maxDifference (broken, clean, 3)));
    EXPECT_TRUE (std::isinf (SignalMeasure::peak (broken, 3)));
}
