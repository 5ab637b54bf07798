#include <gtest/gtest.h>

#include "dsp/EnvelopeFollower.h"

#include <limits>
#include <vector>

// The block's peak is taken four samples at a time: it must be the largest magnitude
// wherever it lies (also in the samples after the last group of four, and in a later
// channel), and NaN must never count.
TEST (EnvelopeFollower, BlockPeakIsTheLargestMagnitudeAndIgnoresNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        const char* name;
        int channels, length;
        std::vector<std::pair<int, float>> samples; // (channel * length + index, value)
        float expected;
    };

    const Case cases[] = {
        { "silence", 2, 512, {}, 0.0f },
        { "negative peak in a group of four", 2, 512, { { 5, 0.3f }, { 9, -0.7f } }, 0.7f },
        { "peak among the last samples", 1, 7, { { 2, 0.1f }, { 6, -0.9f } }, 0.9f },
        { "peak in the second channel", 2, 33, { { 1, 0.2f }, { 33 + 32, 0.8f } }, 0.8f },
        { "NaN before and after the peak", 2, 64, { { 0, nan }, { 3, 0.5f }, { 64 + 10, nan }, { 64 + 63, nan } }, 0.5f },
        { "NaN only", 1, 8, { { 0, nan }, { 7, nan } }, 0.0f },
        { "infinity", 1, 16, { { 4, -inf }, { 5, nan } }, inf },
        { "negative zero", 1, 5, { { 0, -0.0f } }, 0.0f },
        { "one channel of two", 1, 16, { { 3, 0.25f } }, 0.25f },
    };

    for (const auto& c : cases)
    {
        juce::AudioBuffer<float> buffer (2, c.length);
        buffer.clear();
        for (const auto& [at, value] : c.samples)
            buffer.setSample (at / c.length, at % c.length, value);

        const float peak = EnvelopeFollower::blockPeak (buffer, c.channels);
        EXPECT_EQ (peak, c.expected) << c.name;
        EXPECT_FALSE (std::signbit (peak)) << c.name;
    }

    // A peak in a channel beyond those asked for does not count.
    juce::AudioBuffer<float> buffer (2, 16);
    buffer.clear();
    buffer.setSample (1, 3, 0.9f);
    EXPECT_EQ (EnvelopeFollower::blockPeak (buffer, 1), 0.0f);
}
