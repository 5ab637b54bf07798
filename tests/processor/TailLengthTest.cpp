#include <gtest/gtest.h>

#include "dsp/MultiFilter.h"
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
    p.setParam (ParamId::filterEnable, 0.0f);
    p.setParam (ParamId::shiftEnable, 0.0f);
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0); // the stereo stage and the level match hold nothing that rings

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
    EXPECT_NEAR (p.tailLengthSeconds (60.0, rate) - p.tailLengthSeconds (120.0, rate), 2.0, 1e-9);
}

namespace
{
// Seconds from the end of a held full-scale square wave at frequency until the
// processor's output stays below -60 dBFS: a low note at the resonance, the longest a
// filter rings.
double noteRingOut (ProcessorHarness& h, double frequency, double lookFor)
{
    const int hold = (int) rate, blockSize = 512;
    const int blocks = (int) std::ceil ((hold + lookFor * rate) / blockSize);
    juce::int64 lastLoud = -1;

    for (int b = 0; b < blocks; ++b)
    {
        const auto& out = h.run (blockSize, [b, frequency] (int, int i)
        {
            const int n = b * blockSize + i;
            return n >= hold ? 0.0f : std::sin (juce::MathConstants<double>::twoPi * frequency * n / rate) >= 0.0 ? 1.0f : -1.0f;
        });

        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            for (int i = 0; i < blockSize; ++i)
                if (b * blockSize + i >= hold && std::abs (out.getSample (ch, i)) >= (float) TailLength::silence)
                    lastLoud = std::max (lastLoud, (juce::int64) (b * blockSize + i));
    }

    return lastLoud < 0 ? 0.0 : (double) (lastLoud + 1 - hold) / rate;
}
}

// With only the filter on, at full resonance and 80 Hz, a note rings for a third of a
// second (an impulse for 90 ms): the host hears of it. A fresh instance, whose filter
// is on, reports its filter's short ring at 1500 Hz (its probe can only raise the
// cutoff, towards shorter rings).
TEST (TailLength, CountsTheFiltersResonance)
{
    {
        ProcessorHarness h (rate, 512);
        const double fresh = h.processor.getTailLengthSeconds();
        EXPECT_DOUBLE_EQ (fresh, TailLength::filterSeconds (1500.0, MultiFilter::resonanceToQ (0.15f), rate));
        EXPECT_GT (fresh, 0.002);
        EXPECT_LT (fresh, 0.01);
    }

    ProcessorHarness h (rate, 512);
    auto& p = h.processor;

    for (int n = 0; n < TendraMod::numProbes; ++n)
        p.setParam (ParamId::probeDepth (n), 0.0f); // the field leaves the cutoff where it is

    p.setParam (ParamId::filtCutoff, 80.0f);
    p.setParam (ParamId::filtReso, 1.0f);

    const double reported = p.getTailLengthSeconds();
    const double measured = noteRingOut (h, 80.0, reported + 1.0);
    RecordProperty ("80 Hz, full resonance", juce::String (reported, 3).toStdString() + " s reported, "
                                                 + juce::String (measured, 3).toStdString() + " s measured");
    EXPECT_GT (measured, 0.3);
    EXPECT_LE (measured, reported);
    EXPECT_LE (reported, 1.35 * measured);

    // Switched off, the filter is skipped and holds its state: nothing rings.
    p.setParam (ParamId::filterEnable, 0.0f);
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
}

// Sources give 0..1 times their depth: a routing counts where it can take its target.
// A deeper resonance rings longer, the cutoff rings longer at whichever end of its
// reach is worse; the shifter's allpass chains add theirs.
TEST (TailLength, RoutingsCountWhereTheyCanTakeTheFilter)
{
    ProcessorHarness h (rate, 512);
    auto& p = h.processor;

    for (int n = 0; n < TendraMod::numProbes; ++n)
        p.setParam (ParamId::probeDepth (n), 0.0f);

    p.setParam (ParamId::filtCutoff, 1000.0f);
    p.setParam (ParamId::filtReso, 0.0f);
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), TailLength::filterSeconds (1000.0, 0.5, rate));

    p.setParam (ParamId::scanTarget (0), TendraMod::filterReso);
    p.setParam (ParamId::scanDepth (0), -0.3f); // can only lower it
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), TailLength::filterSeconds (1000.0, 0.5, rate));

    p.setParam (ParamId::scanTarget (1), TendraMod::filterReso);
    p.setParam (ParamId::scanDepth (1), 0.5f);
    const float q = MultiFilter::resonanceToQ (0.5f);
    constexpr double rounding = 1e-6; // the depth is stored on its 0.001 steps
    EXPECT_NEAR (p.getTailLengthSeconds(), TailLength::filterSeconds (1000.0, q, rate), rounding);

    p.setParam (ParamId::probeTarget (0), TendraMod::filterCutoff);
    p.setParam (ParamId::probeDepth (0), 0.6f); // up to 20 kHz, where it rings less
    EXPECT_NEAR (p.getTailLengthSeconds(), TailLength::filterSeconds (1000.0, q, rate), rounding);

    p.setParam (ParamId::edgeTarget (2), TendraMod::filterCutoff);
    p.setParam (ParamId::edgeDepth (2), -0.5f); // down to 20 Hz
    EXPECT_NEAR (p.getTailLengthSeconds(), TailLength::filterSeconds (20.0, q, rate), rounding);
    EXPECT_NEAR (p.tailLengthSeconds (120.0, 96000.0), p.getTailLengthSeconds(), 0.01); // as long at another rate

    const double filterAlone = p.getTailLengthSeconds();
    p.setParam (ParamId::shiftEnable, 1.0f);
    p.setParam (ParamId::shiftMix, 0.5f);
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), filterAlone + TailLength::shifterSeconds (0.5, rate));
    p.setParam (ParamId::shiftEnable, 0.0f);

    // Near the top, at full resonance, the poles crowd towards half the sample rate and
    // the top of a small reach rings longer than its bottom.
    p.setParam (ParamId::probeDepth (0), 0.0f);
    p.setParam (ParamId::filtCutoff, 20000.0f);
    p.setParam (ParamId::filtReso, 1.0f);
    p.setParam (ParamId::edgeDepth (2), -0.1f);
    EXPECT_DOUBLE_EQ (p.tailLengthSeconds (120.0, 44100.0), TailLength::filterSeconds (20000.0, 10.0, 44100.0));
    EXPECT_GT (p.tailLengthSeconds (120.0, 44100.0), TailLength::filterSeconds (12000.0, 10.0, 44100.0));
}
