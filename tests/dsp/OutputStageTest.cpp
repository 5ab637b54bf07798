#include <gtest/gtest.h>

#include "dsp/OutputStage.h"

#include <cmath>

namespace
{
juce::AudioBuffer<float> stereo (float left, float right, int samples = 8)
{
    juce::AudioBuffer<float> buffer (2, samples);
    for (int i = 0; i < samples; ++i)
    {
        buffer.setSample (0, i, left);
        buffer.setSample (1, i, right);
    }
    return buffer;
}
}

TEST (OutputStage, WidthAndPanCases)
{
    struct Case { float width, pan, gain, left, right, expectedLeft, expectedRight; };
    const float r2 = 1.4142135f;
    const Case cases[] = {
        { 1.0f, 0.0f, 1.0f, 0.5f, -0.25f, 0.5f, -0.25f },         // centre, width 1: identity
        { 1.0f, -1.0f, 1.0f, 0.5f, -0.25f, 0.5f * r2, 0.0f },     // hard left
        { 1.0f, 1.0f, 1.0f, 0.5f, -0.25f, 0.0f, -0.25f * r2 },    // hard right
        { 0.0f, 0.0f, 1.0f, 0.5f, -0.25f, 0.125f, 0.125f },       // width 0: mono sum
        { 2.0f, 0.0f, 1.0f, 0.5f, -0.25f, 0.875f, -0.625f },      // width 2: side doubled
        { 1.0f, 0.0f, 2.0f, 0.5f, -0.25f, 1.0f, -0.5f },          // "Volume" at its top
        { 1.0f, 0.0f, 0.0f, 0.5f, -0.25f, 0.0f, 0.0f },
        { 5.0f, -3.0f, 1.0f, 0.5f, -0.25f, 0.875f * r2, 0.0f },   // out of range: limited
    };

    for (const auto& c : cases)
    {
        auto buffer = stereo (c.left, c.right);
        OutputStage::applyStereo (buffer, c.width, c.pan, c.gain);
        EXPECT_NEAR (buffer.getSample (0, 3), c.expectedLeft, 1e-6f) << c.width << " " << c.pan << " " << c.gain;
        EXPECT_NEAR (buffer.getSample (1, 3), c.expectedRight, 1e-6f) << c.width << " " << c.pan << " " << c.gain;
    }

    // Constant power: a centred mono source keeps its power anywhere across the field.
    for (float pan : { -1.0f, -0.5f, 0.0f, 0.3f, 1.0f })
    {
        auto buffer = stereo (0.5f, 0.5f);
        OutputStage::applyStereo (buffer, 1.0f, pan, 1.0f);
        const float l = buffer.getSample (0, 0), r = buffer.getSample (1, 0);
        EXPECT_NEAR (l * l + r * r, 2.0f * 0.25f, 1e-6f) << pan;
    }

    // Mono: width and pan do nothing, the gain applies.
    juce::AudioBuffer<float> mono (1, 4);
    mono.clear();
    mono.setSample (0, 1, 0.4f);
    OutputStage::applyStereo (mono, 0.0f, -1.0f, 1.5f);
    EXPECT_FLOAT_EQ (mono.getSample (0, 1), 0.6f);
}

TEST (OutputStage, LevelMatchMovesTowardsItsLimitsAndHoldsInSilence)
{
    // Effects made the signal 20 times quieter: the gain rises towards 8 and stops there.
    float gain = 1.0f;
    for (int block = 0; block < 200; ++block)
        gain = OutputStage::nextLevelMatchGain (gain, 0.2f, 0.01f);
    EXPECT_NEAR (gain, 8.0f, 1e-4f);
    EXPECT_LE (gain, 8.0f);

    gain = 1.0f;
    gain = OutputStage::nextLevelMatchGain (gain, 0.5f, 0.25f);
    EXPECT_FLOAT_EQ (gain, 1.1f); // 10 % of the way to 2

    for (int block = 0; block < 200; ++block)
        gain = OutputStage::nextLevelMatchGain (gain, 0.01f, 1.0f);
    EXPECT_NEAR (gain, 0.125f, 1e-4f);

    // Silence in or out leaves the gain as it was.
    EXPECT_EQ (OutputStage::nextLevelMatchGain (3.0f, 0.0f, 0.5f), 3.0f);
    EXPECT_EQ (OutputStage::nextLevelMatchGain (3.0f, 0.5f, 0.0f), 3.0f);
}

TEST (OutputStage, RmsOfKnownSignals)
{
    juce::AudioBuffer<float> sine (2, 4800);
    for (int i = 0; i < 4800; ++i)
    {
        sine.setSample (0, i, std::sin (2.0f * juce::MathConstants<float>::pi * 100.0f * (float) i / 48000.0f));
        sine.setSample (1, i, 0.0f);
    }
    EXPECT_NEAR (OutputStage::rms (sine, 1), std::sqrt (0.5f), 1e-4f);
    EXPECT_NEAR (OutputStage::rms (sine, 2), 0.5f, 1e-4f);     // averaged over both channels
    EXPECT_NEAR (OutputStage::rms (sine, 7), 0.5f, 1e-4f);     // limited to the buffer's channels
    EXPECT_EQ (OutputStage::rms (sine, 0), 0.0f);
    EXPECT_EQ (OutputStage::rms (juce::AudioBuffer<float> (2, 0), 2), 0.0f);
}

TEST (OutputStage, MixAgainstTheDryCopy)
{
    auto dry = stereo (1.0f, -1.0f, 4);

    struct Case { float mix, expectedLeft; };
    for (auto c : { Case { 0.0f, 1.0f }, Case { 0.5f, 0.6f }, Case { 0.25f, 0.8f }, Case { 0.999f, 0.2f }, Case { 1.0f, 0.2f } })
    {
        auto wet = stereo (0.2f, 0.2f, 4);
        OutputStage::mixWithDry (wet, dry, c.mix, 2);
        EXPECT_NEAR (wet.getSample (0, 2), c.expectedLeft, 1e-6f) << c.mix;
    }

    // A block longer than the dry copy keeps the wet signal past the copy's end.
    auto wet = stereo (0.2f, 0.2f, 10);
    OutputStage::mixWithDry (wet, dry, 0.0f, 2);
    EXPECT_EQ (wet.getSample (0, 3), 1.0f);
    EXPECT_EQ (wet.getSample (0, 4), 0.2f);
    EXPECT_EQ (wet.getSample (1, 9), 0.2f);
}

TEST (OutputStage, OutputGainAndSoftClip)
{
    EXPECT_FLOAT_EQ (OutputStage::gainFromDecibels (0.0f), 1.0f);
    EXPECT_NEAR (OutputStage::gainFromDecibels (-24.0f), 0.0630957f, 1e-6f);
    EXPECT_NEAR (OutputStage::gainFromDecibels (6.0f), 1.9952623f, 1e-5f);
    EXPECT_EQ (OutputStage::gainFromDecibels (-100.0f), 0.0f);

    // Continuous with slope 1 at the knee, never beyond 2.
    EXPECT_FLOAT_EQ (OutputStage::softClip (3.0f), 1.9640276f);
    EXPECT_NEAR (OutputStage::softClip (1.001f) - OutputStage::softClip (1.0f), 0.001f, 1e-5f);
    EXPECT_LT (OutputStage::softClip (1e9f), 2.0f + 1e-6f);
    EXPECT_EQ (OutputStage::softClip (std::nanf ("")), 0.0f);
}
