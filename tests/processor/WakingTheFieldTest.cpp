#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"
#include "support/StateHelpers.h"
#include "state/ParameterIds.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

// Three ways to stir the field besides notes: spots painted by hand, onsets of the input
// ("Audio Paints") and rain.

namespace
{
constexpr double rate = 48000.0;
constexpr float pi = juce::MathConstants<float>::pi;

struct Spot
{
    float x, y;
};

/** A processor with nothing stirring the field but what a test asks for. */
struct Still : ProcessorHarness
{
    explicit Still (int blockSize = 512) : ProcessorHarness (rate, blockSize)
    {
        processor.setParam (ParamId::rain, 0.0f);
        processor.setParam (ParamId::reactEnable, 0.0f);
    }

    int injections() const { return processor.injectCount.load(); }

    /** Plays signal(t) (seconds) on both channels in blocks of the prepared size; returns
        the spots painted, where they landed. */
    std::vector<Spot> play (double seconds, const std::function<float (double)>& signal)
    {
        std::vector<Spot> spots;
        const int total = (int) std::lround (seconds * rate);

        for (int start = 0; start < total; start += maxBlock)
        {
            const int n = std::min (maxBlock, total - start);
            const int before = injections();
            run (n, [&] (int, int i) { return signal ((start + i) / rate); });

            for (int k = before; k < injections(); ++k)
                spots.push_back ({ processor.injectX.load(), processor.injectY.load() });
        }

        return spots;
    }
};

float kick (double t)
{
    // A hit every 1/8 s: a sine falling from 150 to 50 Hz under a 40 ms decay.
    const double local = std::fmod (t, 0.125);
    if (local > 0.1)
        return 0.0f;
    const double phase = 2.0 * pi * (50.0 * local + 100.0 * 0.03 * (1.0 - std::exp (-local / 0.03)));
    return (float) (0.8 * std::exp (-local / 0.04) * std::sin (phase));
}

float noise (double t)
{
    // White noise from the sample's index, the same on every run and block size.
    auto n = (juce::uint32) std::lround (t * rate) * 2654435761u;
    n ^= n >> 13;
    n *= 0x5bd1e995u;
    n ^= n >> 15;
    return (float) ((double) (n & 0xffffff) / 8388608.0 - 1.0);
}

float burst (double t, double length, const std::function<float (double)>& tone)
{
    return t < length ? tone (t) : 0.0f;
}
}

//==============================================================================
TEST (PaintedByHand, ASpotLandsAtTheNextBlockAndMovesTheRipple)
{
    Still h;
    auto& p = h.processor;
    const size_t cell = 48 * 128 + 32; // x 0.25 -> column 32, y 0.5 -> row 48 (rounded)
    const float before = p.field.v[cell];

    ASSERT_TRUE (p.paintedSpots.push (0.25f, 0.5f));
    EXPECT_EQ (p.field.v[cell], before); // nothing until the block takes it

    h.run (64);
    EXPECT_EQ (h.injections(), 1);
    EXPECT_EQ (p.injectX.load(), 0.25f);
    EXPECT_EQ (p.injectY.load(), 0.5f);
    EXPECT_GT (p.field.v[cell], before + 0.3f); // reactEnable is off: painting needs no MIDI switch
    EXPECT_EQ (p.paintedSpots.waiting(), 0);
}

TEST (PaintedByHand, WhileTheMorphHoldsTheFieldPaintingDoesNothing)
{
    Still h;
    auto& p = h.processor;
    p.setParam (ParamId::morphEnable, 1.0f);
    h.run (64);
    const auto field = p.field.v;

    p.paintedSpots.push (0.5f, 0.5f);
    h.run (64);
    EXPECT_EQ (h.injections(), 0);
    EXPECT_EQ (p.field.v, field);
    EXPECT_EQ (p.paintedSpots.waiting(), 0); // let go, not kept for later
}

//==============================================================================
// Audio Paints: every onset paints one spot, its column from its brightness, its row from
// its loudness, whatever the block size.

TEST (AudioPaints, OnlyWhileOnAndOnePerHitOfAKickTrain)
{
    Still off;
    EXPECT_TRUE (off.play (2.0, kick).empty());

    Still on;
    on.processor.setParam (ParamId::reactAudio, 1.0f);
    const auto spots = on.play (2.0, kick);
    EXPECT_EQ (spots.size(), 16u); // 8 hits a second: none missed, none doubled

    for (const auto& s : spots)
        EXPECT_LT (s.x, 0.45f) << "a kick is dark: the left of the field";
}

TEST (AudioPaints, ASustainedToneOrPadPaintsOnceAtItsStart)
{
    const std::pair<const char*, std::function<float (double)>> tones[] {
        { "sine", [] (double t) { return 0.5f * std::sin (2.0f * pi * 220.0f * (float) t); } },
        { "low sine", [] (double t) { return 0.5f * std::sin (2.0f * pi * 45.0f * (float) t); } },
        { "pad", [] (double t)
          {
              const float attack = (float) std::min (1.0, t / 0.08);
              return attack * 0.2f * (std::sin (2.0f * pi * 220.0f * (float) t) + std::sin (2.0f * pi * 277.2f * (float) t)
                                       + std::sin (2.0f * pi * 329.6f * (float) t));
          } },
    };

    for (const auto& [name, tone] : tones)
    {
        Still h;
        h.processor.setParam (ParamId::reactAudio, 1.0f);
        const auto spots = h.play (4.0, tone);
        EXPECT_EQ (spots.size(), 1u) << name;
    }
}

TEST (AudioPaints, BrightOnsetsLandFarRightOfDarkOnesAndLoudOnesLower)
{
    auto firstSpot = [] (const std::function<float (double)>& signal)
    {
        Still h;
        h.processor.setParam (ParamId::reactAudio, 1.0f);
        const auto spots = h.play (0.5, signal);
        EXPECT_EQ (spots.size(), 1u);
        return spots.empty() ? Spot { -1.0f, -1.0f } : spots.front();
    };

    // Two bursts of the same peak: noise, and a low sine.
    const auto bright = firstSpot ([] (double t) { return burst (t, 0.1, [] (double u) { return 0.5f * noise (u); }); });
    const auto dark = firstSpot ([] (double t) { return burst (t, 0.1, [] (double u) { return 0.5f * std::sin (2.0f * pi * 80.0f * (float) u); }); });
    EXPECT_GE (bright.x - dark.x, 0.2f) << "noise at " << bright.x << ", low sine at " << dark.x;

    const auto quiet = firstSpot ([] (double t) { return burst (t, 0.1, [] (double u) { return 0.1f * std::sin (2.0f * pi * 80.0f * (float) u); }); });
    EXPECT_LT (quiet.y, dark.y);
    EXPECT_NEAR (quiet.x, dark.x, 0.05f);
}

TEST (AudioPaints, BlocksOf32And2048PaintTheSameSpots)
{
    auto spotsAt = [] (int blockSize)
    {
        Still h (blockSize);
        h.processor.setParam (ParamId::reactAudio, 1.0f);
        return h.play (2.0, [] (double t)
        {
            // Four kicks a second, each followed by a noise hit once it has faded.
            const double local = std::fmod (t, 0.25);
            return (local < 0.125 ? kick (local) : 0.0f) + (local > 0.15 && local < 0.17 ? 0.6f * noise (t) : 0.0f);
        });
    };

    const auto small = spotsAt (32), large = spotsAt (2048);
    ASSERT_EQ (small.size(), large.size());
    EXPECT_EQ (small.size(), 16u);

    for (size_t i = 0; i < small.size(); ++i)
    {
        EXPECT_NEAR (small[i].x, large[i].x, 1e-6f) << i;
        EXPECT_NEAR (small[i].y, large[i].y, 1e-6f) << i;
    }
}

TEST (AudioPaints, SilenceAndASlowDcOffsetPaintNothing)
{
    for (const float sensitivity : { 2.0f, 16.0f })
    {
        Still h;
        h.processor.setParam (ParamId::reactAudio, 1.0f);
        h.processor.setParam (ParamId::envSense, sensitivity);
        EXPECT_TRUE (h.play (1.0, [] (double) { return 0.0f; }).empty()) << sensitivity;
        EXPECT_TRUE (h.play (2.5, [] (double t) { return 0.5f * (float) std::min (1.0, t / 0.5); }).empty()) << sensitivity;
    }
}

// Garbage paints nothing and leaves the detector as it was: the hits after it paint
// exactly what they paint without it.
TEST (AudioPaints, NotANumberInfinityAndHugeInputPaintNothingAndChangeNothing)
{
    const float garbage[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 1.0e30f };

    Still clean;
    clean.processor.setParam (ParamId::reactAudio, 1.0f);
    clean.play (0.3, kick);
    const auto expected = clean.play (1.0, kick);

    for (const float bad : garbage)
    {
        Still h;
        h.processor.setParam (ParamId::reactAudio, 1.0f);
        h.play (0.3, kick);
        const int before = h.injections();

        for (int b = 0; b < 4; ++b)
            h.run (512, [bad] (int, int) { return bad; });

        EXPECT_EQ (h.injections(), before) << bad;

        // The same kicks as the clean run, as if the garbage had not been there.
        const auto after = h.play (1.0, kick);
        ASSERT_EQ (after.size(), expected.size()) << bad;
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_NEAR (after[i].x, expected[i].x, 1e-6f) << bad;
    }
}

//==============================================================================
TEST (Rain, AtZeroNothingFallsAndTheFieldIsTheOneWithoutRain)
{
    ProcessorHarness reference;
    reference.processor.setParam (ParamId::rain, 0.0f);
    reference.runSeconds (5.0);

    // A processor whose rain never existed: the state of an older Tendra.
    ProcessorHarness old;
    auto state = StateHelpers::save (old.processor);
    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    xml->removeChildElement (xml->getChildByAttribute ("id", ParamId::rain), true);
    juce::MemoryBlock older;
    juce::AudioProcessor::copyXmlToBinary (*xml, older);
    old.processor.setStateInformation (older.getData(), (int) older.getSize());
    EXPECT_EQ (old.processor.apvts.getRawParameterValue (ParamId::rain)->load(), 0.0f);
    old.runSeconds (5.0);

    EXPECT_EQ (reference.processor.injectCount.load(), 0);
    EXPECT_EQ (old.processor.field.v, reference.processor.field.v);
    EXPECT_EQ (old.buffer.getSample (0, 100), reference.buffer.getSample (0, 100));
}

TEST (Rain, TwoFreshInstancesRainTheSameDrops)
{
    ProcessorHarness a, b;
    for (auto* h : { &a, &b })
        h->processor.setParam (ParamId::rain, 1.0f);

    a.runSeconds (10.0);
    b.runSeconds (10.0, 128); // another block size, the same ticks

    EXPECT_GT (a.processor.injectCount.load(), 20); // about four a second at full rain
    EXPECT_LT (a.processor.injectCount.load(), 70);
    EXPECT_EQ (a.processor.injectCount.load(), b.processor.injectCount.load());
    EXPECT_EQ (a.processor.field.v, b.processor.field.v);
}

// The still default pattern (Coral) keeps growing in a new instance, only because it rains.
TEST (Rain, ANewInstancesFieldStillChangesAfterAMinute)
{
    auto changedCells = [] (float rainAmount)
    {
        ProcessorHarness h;
        if (rainAmount >= 0.0f)
            h.processor.setParam (ParamId::rain, rainAmount);
        h.runSeconds (60.0);
        const auto atAMinute = h.processor.field.v;
        h.runSeconds (15.0);

        int changed = 0;
        for (size_t i = 0; i < atAMinute.size(); ++i)
            changed += std::abs (h.processor.field.v[i] - atAMinute[i]) > 0.05f ? 1 : 0;
        return changed;
    };

    const int rained = changedCells (-1.0f), dry = changedCells (0.0f);
    EXPECT_GT (rained, 2 * dry + 100) << "a light rain, the default, against none (Coral all but still)";
}
