#include <gtest/gtest.h>

#include "dsp/FreqShifter.h"
#include "dsp/GrainCloud.h"
#include "dsp/MultiFilter.h"
#include "dsp/ReverbDelay.h"
#include "support/SignalMeasure.h"
#include "support/StageRunner.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>
#include <functional>

// The stages run a stereo pair's channels side by side (in one loop, or in one
// vector's lanes) so that neither waits on the other. Each channel must still get
// exactly what it would get alone: a lane mixed up, a state written to the wrong
// channel or a shared value stepped twice shows here, bit for bit.

namespace
{
constexpr double rate = 48000.0;

float leftInput (int i)
{
    return 0.4f * std::sin (0.013f * (float) i) + (i % 5000 == 0 ? 0.8f : 0.0f);
}

float rightInput (int i)
{
    const auto hash = (juce::uint32) i * 2654435761u;
    return 0.3f * ((float) (hash >> 8) / 16777216.0f - 0.5f) + 0.2f * std::sin (0.002f * (float) i);
}

// New settings every block from the given generator, so glides run too; the same seed
// gives the same settings in every run.
template <typename Stage>
using Configure = std::function<void (Stage&, juce::Random&)>;

template <typename Stage>
juce::AudioBuffer<float> run (int channels, const Configure<Stage>& configure, std::function<float (int)> mono = {})
{
    Stage stage;
    stage.prepare (rate, channels);
    juce::Random random (5);

    auto signal = StageRunner::makeSignal (channels, 48000, [&] (int ch, int i)
    {
        return mono ? mono (i) : (ch == 0 ? leftInput (i) : rightInput (i));
    });

    const int sizes[] = { 512, 64, 31, 700 };
    int b = 0;
    for (int start = 0; start < signal.getNumSamples(); ++b)
    {
        const int n = std::min (sizes[b % 4], signal.getNumSamples() - start);
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), channels, start, n);
        configure (stage, random);
        stage.process (block);
        start += n;
    }

    return signal;
}

template <typename Stage>
void expectChannelsIndependent (const char* name, const Configure<Stage>& configure)
{
    juce::ScopedNoDenormals noDenormals;

    const auto stereo = run<Stage> (2, configure);
    const auto left = run<Stage> (1, configure, leftInput);
    const auto right = run<Stage> (1, configure, rightInput);
    const int n = stereo.getNumSamples();

    EXPECT_EQ (std::memcmp (stereo.getReadPointer (0), left.getReadPointer (0), sizeof (float) * (size_t) n), 0) << name << ", left";
    EXPECT_EQ (std::memcmp (stereo.getReadPointer (1), right.getReadPointer (0), sizeof (float) * (size_t) n), 0) << name << ", right";

    // The stage did something to both channels.
    const auto dryLeft = StageRunner::makeSignal (1, n, [] (int, int i) { return leftInput (i); });
    EXPECT_GT (SignalMeasure::maxDifference (left, dryLeft, 0, n), 0.01f) << name;
}
}

TEST (ChannelIndependence, EachChannelOfAStereoStageIsWhatItWouldBeAlone)
{
    expectChannelsIndependent<MultiFilter> ("filter", [] (MultiFilter& s, juce::Random& r)
    {
        s.setParams (100.0f + 8000.0f * r.nextFloat(), 0.5f + 9.0f * r.nextFloat(), r.nextFloat());
    });

    expectChannelsIndependent<FreqShifter> ("shifter", [] (FreqShifter& s, juce::Random& r)
    {
        s.setParams (-400.0 + 800.0 * r.nextFloat(), r.nextFloat());
    });

    expectChannelsIndependent<GrainCloud> ("grains", [] (GrainCloud& s, juce::Random& r)
    {
        s.setParams (20.0f + 200.0f * r.nextFloat(), r.nextFloat(), r.nextFloat(), r.nextFloat());
    });

    // Reverb mix 0 leaves the delay alone (the reverb mixes both channels).
    expectChannelsIndependent<ReverbDelay> ("delay", [] (ReverbDelay& s, juce::Random& r)
    {
        s.setParams (1.0 + 600.0 * r.nextFloat(), r.nextFloat(), r.nextFloat(), 0.5f, 0.0f);
    });
}
