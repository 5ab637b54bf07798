#include <gtest/gtest.h>

#include "dsp/FreqShifter.h"
#include "dsp/GrainCloud.h"
#include "dsp/MultiFilter.h"
#include "dsp/ReverbDelay.h"
#include "support/AllocationCounter.h"
#include "support/SignalMeasure.h"
#include "support/StageRunner.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <limits>

// What every stage owes the chain: bad input never leaves it broken, nonsense
// settings are ignored, and the audio-thread calls never allocate.

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// Typical settings per stage, and how long its memory of a finite input lasts.
struct FilterSetup
{
    using Stage = MultiFilter;
    static void configure (MultiFilter& s) { s.setParams (1500.0f, 2.0f, 0.3f); }
    static void configureNonFinite (MultiFilter& s) { s.setParams (nan, 2.0f, 0.3f); }
    static constexpr double memorySeconds = 0.2;
};

struct GrainSetup
{
    using Stage = GrainCloud;
    static void configure (GrainCloud& s) { s.setParams (60.0f, 0.5f, 0.3f, 0.5f); }
    static void configureNonFinite (GrainCloud& s) { s.setParams (60.0f, 0.5f, inf, 0.5f); }
    static constexpr double memorySeconds = 0.5; // longest grain delay (0.28 s) plus a grain
};

struct ShifterSetup
{
    using Stage = FreqShifter;
    static void configure (FreqShifter& s) { s.setParams (120.0, 1.0f); }
    static void configureNonFinite (FreqShifter& s) { s.setParams (std::numeric_limits<double>::quiet_NaN(), 1.0f); }
    static constexpr double memorySeconds = 0.5;
};

struct SpaceSetup
{
    using Stage = ReverbDelay;
    static void configure (ReverbDelay& s) { s.setParams (50.0, 0.5f, 0.5f, 0.5f, 0.3f); }
    static void configureNonFinite (ReverbDelay& s) { s.setParams (50.0, 0.5f, 0.5f, nan, 0.3f); }
    static constexpr double memorySeconds = 4.0; // echoes halve every 50 ms, the reverb tail lasts about a second
};

template <typename Setup>
void prepareStage (typename Setup::Stage& s)
{
    s.prepare (rate, 2);
    Setup::configure (s);
}

float sine (int i) { return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 440.0 * i / rate); }

struct BadInput
{
    const char* name;
    std::function<float (int)> bad;      // the first block as fed
    std::function<float (int)> sameAs;   // what a clean run is fed instead
    bool clearedAtOnce;                  // identical to the clean run from the next block on
};

const BadInput badInputs[] = {
    { "NaN", [] (int) { return nan; }, [] (int) { return 0.0f; }, true },
    { "+infinity", [] (int) { return inf; }, [] (int) { return 0.0f; }, true },
    { "-infinity", [] (int) { return -inf; }, [] (int) { return 0.0f; }, true },
    { "denormals", [] (int i) { return (i % 2 ? 1 : -1) * 1.0e-40f; }, [] (int) { return 0.0f; }, true },
    { "one NaN in a sine", [] (int i) { return i == 100 ? nan : sine (i); }, [] (int i) { return i == 100 ? 0.0f : sine (i); }, false },
    { "full-scale DC", [] (int) { return 1.0f; }, [] (int) { return 0.0f; }, false },
};
}

template <typename Setup>
class StageRobustness : public ::testing::Test {};

using Setups = ::testing::Types<FilterSetup, GrainSetup, ShifterSetup, SpaceSetup>;
TYPED_TEST_SUITE (StageRobustness, Setups);

TYPED_TEST (StageRobustness, RecoversFromBadInput)
{
    // One bad block, then a clean sine. Compared with a run fed silence (or the clean
    // sample) instead, the output is finite from the next block on and the same once
    // the stage's memory of the bad block has run out.
    juce::ScopedNoDenormals noDenormals;
    const int length = block + (int) ((TypeParam::memorySeconds + 0.5) * rate);
    const int lastHalfSecond = length - (int) (0.5 * rate);

    for (const auto& input : badInputs)
    {
        typename TypeParam::Stage hit, clean;
        prepareStage<TypeParam> (hit);
        prepareStage<TypeParam> (clean);
        auto a = StageRunner::makeSignal (2, length, [&] (int, int i) { return i < block ? input.bad (i) : sine (i); });
        auto b = StageRunner::makeSignal (2, length, [&] (int, int i) { return i < block ? input.sameAs (i) : sine (i); });
        StageRunner::processAll (hit, a);
        StageRunner::processAll (clean, b);

        EXPECT_TRUE (SignalMeasure::allFinite (a, block)) << input.name;

        bool finiteInput = true;
        for (int i = 0; i < block; ++i)
            finiteInput = finiteInput && std::isfinite (input.bad (i));
        if (finiteInput)
        {
            EXPECT_LE (SignalMeasure::peak (a.getReadPointer (0), block), 20.0f) << input.name << ": no runaway";
        }

        if (input.clearedAtOnce)
        {
            EXPECT_EQ (SignalMeasure::maxDifference (a, b, block, length), 0.0f) << input.name;
        }

        EXPECT_LT (SignalMeasure::maxDifference (a, b, lastHalfSecond, length), 1e-5f) << input.name;
        EXPECT_GT (SignalMeasure::rms (a.getReadPointer (0, lastHalfSecond), length - lastHalfSecond), 0.05) << input.name;
    }
}

TYPED_TEST (StageRobustness, IgnoresNonFiniteSettings)
{
    juce::ScopedNoDenormals noDenormals;
    typename TypeParam::Stage ignored, plain;
    prepareStage<TypeParam> (ignored);
    prepareStage<TypeParam> (plain);
    TypeParam::configureNonFinite (ignored);

    auto a = StageRunner::makeSignal (2, 24000, [] (int, int i) { return sine (i); });
    auto b = a;
    StageRunner::processAll (ignored, a);
    StageRunner::processAll (plain, b);
    EXPECT_EQ (SignalMeasure::maxDifference (a, b, 0, a.getNumSamples()), 0.0f);
}

TYPED_TEST (StageRobustness, SettingsAndProcessingDoNotAllocate)
{
    juce::ScopedNoDenormals noDenormals;
    typename TypeParam::Stage stage;
    prepareStage<TypeParam> (stage);
    auto signal = StageRunner::makeSignal (2, 64 * block, [] (int, int i) { return sine (i); });
    juce::AudioBuffer<float> mono (signal.getArrayOfWritePointers(), 1, block);

    AllocationCounter counter;
    for (int s = 0; s < signal.getNumSamples(); s += block)
    {
        TypeParam::configure (stage);
        juce::AudioBuffer<float> view (signal.getArrayOfWritePointers(), 2, s, block);
        stage.process (view);
    }
    stage.process (mono);
    EXPECT_EQ (counter.count(), 0u);
}
