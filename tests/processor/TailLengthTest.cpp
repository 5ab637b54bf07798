#include <gtest/gtest.h>

#include "dsp/TailLength.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"
#include "support/ProcessorHarness.h"

#include <functional>

namespace
{
constexpr double rate = 48000.0;

// An impulse of full scale, then silence: the time after which every output sample
// stays below -60 dBFS, measured over the reported tail plus ten seconds.
double measuredRingOut (TendraAudioProcessor& p, double reported, ProcessorHarness& h)
{
    const int blocks = (int) std::ceil ((reported + 10.0) * rate / 512.0);
    juce::int64 lastLoud = -1, position = 0;

    for (int b = 0; b < blocks; ++b)
    {
        const auto& out = h.run (512, [b] (int, int i) { return b == 0 && i == 0 ? 1.0f : 0.0f; });

        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            for (int i = 0; i < 512; ++i)
                if (std::abs (out.getSample (ch, i)) >= (float) TailLength::silence)
                    lastLoud = std::max (lastLoud, position + i);

        position += 512;
    }

    juce::ignoreUnused (p);
    return (double) (lastLoud + 1) / rate;
}
}

// The reported tail covers the measured ring-out of an impulse, and is at most two and
// a half times it plus a quarter of a second: a bound (a low note rings longer than an
// impulse, the loops' filters take less from it), but not a wild one. A modulated
// setting counts at the end of its range, whatever the field does.
TEST (TailLength, CoversTheMeasuredRingOutWithoutOverstatingIt)
{
    namespace id = ParamId;

    struct Case
    {
        const char* what;
        std::function<void (TendraAudioProcessor&)> patch;
        bool modulated = false;
    };

    const Case cases[] = {
        { "echoes, feedback 0.5", [] (auto& p)
          {
              p.setParam (id::spaceEnable, 1.0f);
              p.setParam (id::delayTime, 300.0f);
              p.setParam (id::delayFeedback, 0.5f);
              p.setParam (id::delayMix, 0.6f);
              p.setParam (id::reverbMix, 0.0f);
          } },
        { "echoes, feedback 0.8", [] (auto& p)
          {
              p.setParam (id::spaceEnable, 1.0f);
              p.setParam (id::delayTime, 120.0f);
              p.setParam (id::delayFeedback, 0.8f);
              p.setParam (id::delayMix, 1.0f);
              p.setParam (id::reverbMix, 0.0f);
          } },
        { "reverb, size 0.5", [] (auto& p)
          {
              p.setParam (id::spaceEnable, 1.0f);
              p.setParam (id::delayMix, 0.0f);
              p.setParam (id::reverbSize, 0.5f);
              p.setParam (id::reverbMix, 0.5f);
          } },
        { "reverb, size 0.95", [] (auto& p)
          {
              p.setParam (id::spaceEnable, 1.0f);
              p.setParam (id::delayMix, 0.0f);
              p.setParam (id::reverbSize, 0.95f);
              p.setParam (id::reverbMix, 1.0f);
          } },
        { "echoes into the reverb", [] (auto& p)
          {
              p.setParam (id::spaceEnable, 1.0f);
              p.setParam (id::delayTime, 250.0f);
              p.setParam (id::delayFeedback, 0.4f);
              p.setParam (id::delayMix, 0.5f);
              p.setParam (id::reverbSize, 0.7f);
              p.setParam (id::reverbMix, 0.4f);
          } },
        { "grains", [] (auto& p)
          {
              p.setParam (id::grainEnable, 1.0f);
              p.setParam (id::grainMix, 1.0f);
              p.setParam (id::grainSpread, 1.0f);
              p.setParam (id::grainSize, 200.0f);
          } },
        { "feedback moved by a probe", [] (auto& p)
          {
              p.setParam (id::spaceEnable, 1.0f);
              p.setParam (id::delayTime, 20.0f);
              p.setParam (id::delayFeedback, 0.2f);
              p.setParam (id::delayMix, 1.0f);
              p.setParam (id::reverbMix, 0.0f);
              p.setParam (id::probeTarget (1), TendraMod::delayFeedback);
              p.setParam (id::probeDepth (1), 1.0f);
          }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProcessorHarness h (rate, 512);
        auto& p = h.processor;
        p.setParam (ParamId::filterEnable, 0.0f); // the chain's own ring, not the filter's colour
        c.patch (p);

        const double reported = p.getTailLengthSeconds();
        const double measured = measuredRingOut (p, reported, h);
        RecordProperty (c.what, juce::String (reported, 2).toStdString() + " s reported, "
                                    + juce::String (measured, 2).toStdString() + " s measured");

        EXPECT_GT (measured, 0.0);
        EXPECT_LE (measured, reported);

        if (c.modulated)
            EXPECT_DOUBLE_EQ (reported, TailLength::delaySeconds (20.0, ReverbDelay::maxFeedback, 1.0));
        else
            EXPECT_LE (reported, 2.5 * measured + 0.25);
    }
}

TEST (TailLength, SilentModulesAddNothingAndTheTailIsCapped)
{
    ProcessorHarness h (rate, 512);
    auto& p = h.processor;
    p.setParam (ParamId::spaceEnable, 0.0f);
    p.setParam (ParamId::grainEnable, 0.0f);
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0); // the filter, shifter and stereo stage ring for no time worth telling

    p.setParam (ParamId::spaceEnable, 1.0f);
    const double withSpace = p.getTailLengthSeconds();
    EXPECT_GT (withSpace, 0.0);

    p.setParam (ParamId::bypass, 1.0f);
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    p.setParam (ParamId::bypass, 0.0f);

    p.setParam (ParamId::mix, 0.0f);
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    p.setParam (ParamId::mix, 1.0f);

    // A long delay, fed back almost fully: the stated maximum.
    p.setParam (ParamId::delayTime, 1000.0f);
    p.setParam (ParamId::delayFeedback, 0.95f);
    EXPECT_EQ (p.getTailLengthSeconds(), TailLength::maxSeconds);

    // Synced, the delay follows the tempo: a whole note at 60 BPM is 4 s a round.
    p.setParam (ParamId::delayFeedback, 0.0f);
    p.setParam (ParamId::delaySync, 1.0f);
    p.setParam (ParamId::delayDiv, TendraMod::wholeNote);
    EXPECT_NEAR (p.tailLengthSeconds (60.0) - p.tailLengthSeconds (120.0), 2.0, 1e-9);
}
