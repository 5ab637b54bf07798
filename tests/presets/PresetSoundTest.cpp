/*
 * Renders each factory preset over the same four-second mixture of five tones and checks that
 * every pair of presets differs by more than 3 dB in at least one measured feature. Each render
 * builds a fresh processor, applies the preset, prepares it and pushes the mixture through in
 * 512-sample blocks, then measures only the final second. The test also renders one preset a
 * second time to show the features repeat exactly, and records the closest pair's largest
 * difference as a test property.
 */
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/SignalMeasure.h"

#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
const double tones[] = { 110.0, 330.0, 990.0, 2970.0, 8910.0 };

// What a preset makes of the same input: the level of each input tone and the overall
// level on both channels, in dB, over the last second of four.
std::vector<double> renderFeatures (int preset)
{
    TendraAudioProcessor p;
    p.applyPreset (preset);
    p.setRateAndBufferSizeDetails (rate, blockSize);
    p.prepareToPlay (rate, blockSize);

    // Rounded down to whole blocks: 4 * 48000 = 192000 samples, exactly 375 blocks of 512, so
    // nothing is dropped at this rate.
    const int total = (int) (4 * rate) / blockSize * blockSize;
    const int tail = (int) rate;
    juce::AudioBuffer<float> out (2, total), block (2, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < total; start += blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            double x = 0.0;
            for (double hz : tones)
                x += 0.08 * std::sin (juce::MathConstants<double>::twoPi * hz * (start + i) / rate);
            block.setSample (0, i, (float) x);
            // The right channel gets 0.7 of the left, so the two channels feed the preset
            // different levels.
            block.setSample (1, i, (float) (0.7 * x));
        }

        p.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, start, block, ch, 0, blockSize);
    }

    // Clamped at 1e-9 so a silent feature reads -180 dB instead of taking the log of zero.
    auto dB = [] (double v) { return 20.0 * std::log10 (std::max (v, 1e-9)); };
    std::vector<double> features;

    for (int ch = 0; ch < 2; ++ch)
    {
        for (double hz : tones)
            features.push_back (dB (SignalMeasure::amplitudeAt (out, ch, total - tail, tail, hz, rate)));
        features.push_back (dB (SignalMeasure::rms (out.getReadPointer (ch, total - tail), tail)));
    }

    return features;
}
}

TEST (PresetSound, EveryPresetSoundsDifferentFromEveryOther)
{
    const int count = (int) TendraPresets::all().size();
    std::vector<std::vector<double>> features;

    for (int i = 0; i < count; ++i)
        features.push_back (renderFeatures (i));

    double closest = 1e9;

    for (int a = 0; a < count; ++a)
    {
        for (int b = a + 1; b < count; ++b)
        {
            double largest = 0.0;
            for (size_t k = 0; k < features[(size_t) a].size(); ++k)
                largest = std::max (largest, std::abs (features[(size_t) a][k] - features[(size_t) b][k]));

            closest = std::min (closest, largest);
            EXPECT_GT (largest, 3.0) << TendraPresets::all()[(size_t) a].name << " vs " << TendraPresets::all()[(size_t) b].name;
        }
    }

    // Rendering is deterministic: the same preset gives the same sound again.
    EXPECT_EQ (renderFeatures (2), features[2]);
    RecordProperty ("closest_pair_db", juce::String (closest, 2).toStdString());
}
