/*
 * Drives a TendraAudioProcessor through ProcessorHarness, with the stages usually all enabled, and
 * reads each stage's internal fields (filter coefficients, grain length, stereo pan, delay length
 * and so on) after the audio has run. The first tests set a modulation probe on a field held at a
 * constant value and check the direction, the published value and the smoothness of what each
 * stage receives. The later tests check the signal itself: the dry path at zero mix, level
 * matching, tempo-synced delay length, recovery after non-finite input, and blocks that allocate
 * nothing. SineSource supplies a sine whose phase carries on across blocks when its start is
 * advanced by the block length.
 */
#include <gtest/gtest.h>

#include "modulation/TendraMod.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"
#include "support/SignalMeasure.h"
#include "state/ParameterIds.h"

#include <cmath>
#include <functional>
#include <set>

namespace
{
using namespace TendraMod;

// Sets each of the five stage-enable parameters to 1; tests call it before their own settings so
// the whole chain is in the signal path.
void enableEveryStage (TendraAudioProcessor& p)
{
    for (auto* id : { ParamId::filterEnable, ParamId::grainEnable, ParamId::shiftEnable, ParamId::spaceEnable, ParamId::stereoEnable })
        p.setParam (id, 1.0f);
}

// Sample i of a sine at hz for the given rate, e.g. with the defaults i = 12 gives 0.5 * sin (2π *
// 1000 * 12 / 48000) = 0.5 * sin (π/2) = 0.5.
float sine (int i, double rate = 48000.0, double hz = 1000.0, float amplitude = 0.5f)
{
    return amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate);
}

// Fills a block with a sine that continues across blocks.
struct SineSource
{
    // The channel argument is ignored, so every channel gets the same sample, and start is added
    // to i so the phase continues when the caller advances start by the block length.
    float operator() (int, int i) const { return sine (start + i, 48000.0, hz, amplitude); }
    // Absolute index of the block's first sample; the test loops add the block size after each
    // block.
    int start = 0;
    double hz = 1000.0;
    float amplitude = 0.5f;
};
}

TEST (EffectChain, EveryAudioTargetMovesItsStage)
{
    struct Case
    {
        int target;
        std::function<double (TendraAudioProcessor&)> setting;
    };

    // Each case pairs a modulation target with a reader for the stage field that target should
    // move.
    const Case cases[] = {
        { filterCutoff, [] (auto& p) { return (double) p.filter.g; } },
        { filterReso, [] (auto& p) { return (double) p.filter.k; } },
        { filterMorph, [] (auto& p) { return (double) p.filter.blend; } },
        { grainSize, [] (auto& p) { return (double) p.grains.grainLength; } },
        { grainMix, [] (auto& p) { return (double) p.grains.wetMix; } },
        { reverbSize, [] (auto& p) { return (double) p.space.reverb.getParameters().roomSize; } },
        { reverbMix, [] (auto& p) { return (double) p.space.reverb.getParameters().wetLevel; } },
        { delayFeedback, [] (auto& p) { return (double) p.space.feedback; } },
        { pan, [] (auto& p) { return (double) p.stereo.pan; } },
        { width, [] (auto& p) { return (double) p.stereo.width; } },
        { volume, [] (auto& p) { return (double) p.stereo.gain; } },
        { freqShift, [] (auto& p) { return p.shifter.shiftHz; } },
    };

    // The probe sits on a field painted at 0.5 and held still, so it reads 1.
    auto settingAfter = [] (int target, float depth, const std::function<double (TendraAudioProcessor&)>& setting)
    {
        // A new harness for every call, so the still, raised and lowered runs share no state.
        ProcessorHarness h (48000.0, 512);
        auto& p = h.processor;
        enableEveryStage (p);
        p.setParam (ParamId::filtMorph, 0.5f); // mid-range, so both directions show
        p.setParam (ParamId::grainMix, 0.5f);
        p.setParam (ParamId::morphEnable, 1.0f);
        std::fill (p.field.v.begin(), p.field.v.end(), 0.5f);
        // Probe 1 gets no target, so probe 0 is the only modulation reaching the stage.
        p.setParam (ParamId::probeTarget (1), TendraMod::none);
        p.setParam (ParamId::probeTarget (0), (float) target);
        p.setParam (ParamId::probeDepth (0), depth);
        // One second is 48000 samples, giving the stage's setting time to settle before it is
        // read.
        h.runSeconds (1.0);
        return setting (p);
    };

    for (const auto& c : cases)
    {
        // Depth 0 gives the unmodulated setting, which the ±0.3 runs must lie strictly on either
        // side of.
        const double still = settingAfter (c.target, 0.0f, c.setting);
        const double raised = settingAfter (c.target, 0.3f, c.setting);
        const double lowered = settingAfter (c.target, -0.3f, c.setting);
        SCOPED_TRACE (targetNames()[c.target]);

        if (c.target == filterReso) // damping falls as the resonance rises
        {
            EXPECT_LT (raised, still);
            EXPECT_GT (lowered, still);
        }
        else
        {
            EXPECT_GT (raised, still);
            EXPECT_LT (lowered, still);
        }
    }
}

// The editor's arcs end where the stage is: each block publishes, per target, the value
// its stage took (normalised position, or the gain factor for Volume). Two probes on one
// target, both directions, and one pushed past the end of the range.
TEST (EffectChain, PublishedAppliedValueIsWhatEachStageTook)
{
    // A case maps the published value back to the plain unit of its parameter and then to the
    // stage's own representation, so both sides can be compared.
    struct Case
    {
        int target;
        const char* parameter; // nullptr: Volume, published as the gain factor
        std::function<double (TendraAudioProcessor&, double plain)> expected;
        std::function<double (TendraAudioProcessor&)> setting;
    };

    // For the cutoff the filter coefficient is tan (π * hz / 48000), e.g. 12000 Hz gives tan (π/4)
    // = 1; for the resonance the stage holds 1 / Q; the other targets are stored as the plain
    // value.
    const Case cases[] = {
        { filterCutoff, ParamId::filtCutoff, [] (auto&, double hz) { return std::tan (juce::MathConstants<double>::pi * hz / 48000.0); },
          [] (auto& p) { return (double) p.filter.g; } },
        { filterReso, ParamId::filtReso, [] (auto&, double r) { return 1.0 / MultiFilter::resonanceToQ ((float) r); },
          [] (auto& p) { return (double) p.filter.k; } },
        { filterMorph, ParamId::filtMorph, [] (auto&, double m) { return m; }, [] (auto& p) { return (double) p.filter.blend; } },
        { grainMix, ParamId::grainMix, [] (auto&, double m) { return m; }, [] (auto& p) { return (double) p.grains.wetMix; } },
        { delayFeedback, ParamId::delayFeedback, [] (auto&, double f) { return f; }, [] (auto& p) { return (double) p.space.feedback; } },
        { pan, ParamId::stereoPan, [] (auto&, double v) { return v; }, [] (auto& p) { return (double) p.stereo.pan; } },
        { width, ParamId::stereoWidth, [] (auto&, double v) { return v; }, [] (auto& p) { return (double) p.stereo.width; } },
        { volume, nullptr, [] (auto&, double gain) { return gain; }, [] (auto& p) { return (double) p.stereo.gain; } },
        { freqShift, ParamId::shiftHz, [] (auto&, double hz) { return hz; }, [] (auto& p) { return p.shifter.shiftHz; } },
    };

    for (const auto& c : cases)
    {
        // One positive and one negative depth, and depth 1, where the two probes together go past
        // the end of the range.
        for (float depth : { 0.3f, -0.2f, 1.0f })
        {
            SCOPED_TRACE (targetNames()[c.target] + " at depth " + juce::String (depth));
            ProcessorHarness h (48000.0, 512);
            auto& p = h.processor;
            enableEveryStage (p);
            p.setParam (ParamId::filtMorph, 0.5f);
            p.setParam (ParamId::morphEnable, 1.0f);
            std::fill (p.field.v.begin(), p.field.v.end(), 0.45f); // each probe reads 0.99
            p.setParam (ParamId::probeTarget (0), (float) c.target);
            p.setParam (ParamId::probeDepth (0), depth);
            p.setParam (ParamId::probeTarget (1), (float) c.target);
            // Probe 1 adds half of probe 0's depth on the same target, e.g. 0.3 and 0.15, so the
            // published value must be the sum the stage received, not one probe's share.
            p.setParam (ParamId::probeDepth (1), depth * 0.5f);
            h.runSeconds (0.5);

            const float applied = p.appliedModulation.read (c.target);
            ASSERT_TRUE (std::isfinite (applied));

            // For every case but Volume the published value is normalised; the parameter's own
            // range turns it back into plain units, e.g. hertz for the shift.
            const double plain = c.parameter == nullptr
                                   ? (double) applied
                                   : (double) p.apvts.getParameter (c.parameter)->getNormalisableRange().convertFrom0to1 (applied);
            // The tolerance is relative for large values and 1e-4 below magnitude 1, e.g. a
            // setting of 500 allows 0.05.
            EXPECT_NEAR (c.setting (p), c.expected (p, plain), 1e-4 * std::max (1.0, std::abs (c.setting (p))));

            // Depth 1 on two probes pushes past every range's end: the value is clamped.
            if (depth == 1.0f)
            {
                // Normalised values stop at 1; the Volume case publishes its gain factor, which
                // stops at 2.
                EXPECT_EQ (applied, c.parameter == nullptr ? 2.0f : 1.0f);
            }
        }
    }
}

// A probe rising slowly on a still field sweeps each target across many of the steps a
// host sees; what the stage receives must move between those steps, not jump from one
// to the next. At 100 kHz a 0.1 ms grain step is exactly 10 samples.
TEST (EffectChain, SlowModulationMovesBetweenTheHostsSteps)
{
    constexpr double rate = 100000.0;

    struct Case
    {
        int target;
        // Spacing of the host's grid in the target's plain unit.
        double step;
        // Each reader undoes the stage's conversion: atan (g) * rate / π inverts g = tan (π * hz /
        // rate), and grainLength in samples * 1000 / rate gives milliseconds, so 10 samples read
        // as 0.1 ms.
        std::function<double (TendraAudioProcessor&)> plainValue;
    };

    const Case cases[] = {
        { filterCutoff, 1.0, [] (auto& p) { return std::atan ((double) p.filter.g) * rate / juce::MathConstants<double>::pi; } },
        { grainSize, 0.1, [] (auto& p) { return p.grains.grainLength * 1000.0 / rate; } },
        { freqShift, 0.1, [] (auto& p) { return p.shifter.shiftHz; } },
        { pan, 0.001, [] (auto& p) { return (double) p.stereo.pan; } },
        { width, 0.001, [] (auto& p) { return (double) p.stereo.width; } },
        { delayFeedback, 0.001, [] (auto& p) { return (double) p.space.feedback; } },
        { reverbSize, 0.001, [] (auto& p) { return (double) p.space.reverb.getParameters().roomSize; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (targetNames()[c.target]);
        ProcessorHarness h (rate, 512);
        auto& p = h.processor;
        enableEveryStage (p);
        p.setParam (ParamId::morphEnable, 1.0f);
        std::fill (p.field.v.begin(), p.field.v.end(), 0.5f);
        p.setParam (ParamId::probeTarget (1), TendraMod::none);
        p.setParam (ParamId::probeTarget (0), (float) c.target);
        // A small depth makes the probe move the target slowly, so consecutive blocks land on
        // nearby values.
        p.setParam (ParamId::probeDepth (0), 0.02f);

        std::set<double> seen;
        int offGrid = 0;

        // 400 blocks of 512 samples is 204800 samples, just over two seconds at this rate.
        for (int block = 0; block < 400; ++block)
        {
            h.run (512);
            // The value in units of grid steps: a whole number means the stage got a value the
            // host could also have set.
            const double steps = c.plainValue (p) / c.step;
            seen.insert (steps);
            // Counts blocks more than 0.05 steps from the grid, e.g. 12.3 counts and 12.03 does
            // not.
            offGrid += std::abs (steps - std::round (steps)) > 0.05 ? 1 : 0;
        }

        // std::set is ordered, so the last element minus the first is the span the sweep covered
        // in steps.
        EXPECT_GT (*seen.rbegin() - *seen.begin(), 10.0) << "the sweep crosses too few steps to tell";
        EXPECT_GT (offGrid, 20) << "the stage only ever received values on the host's grid";
    }
}

TEST (EffectChain, MixZeroGivesTheDryCopyTimesTheOutputGain)
{
    ProcessorHarness h (48000.0, 512);
    auto& p = h.processor;
    enableEveryStage (p);
    // Full grain mix and a 120 Hz shift make the wet path clearly unlike the input, so any leak of
    // it at mix 0 shows.
    p.setParam (ParamId::grainMix, 1.0f);
    p.setParam (ParamId::shiftHz, 120.0f);
    p.setParam (ParamId::mix, 0.0f);
    p.setParam (ParamId::outputGain, -6.0f);

    // -6 dB as a factor, 10^(-6/20) = 10^-0.3, about 0.501.
    const float gain = std::pow (10.0f, -0.3f);
    SineSource source;
    for (int block = 0; block < 20; ++block, source.start += 512)
    {
        // Each output sample must equal the input sine times that factor on both channels, to
        // within 1e-6.
        auto& out = h.run (512, source);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_NEAR (out.getSample (ch, i), sine (source.start + i) * gain, 1e-6f);
    }
}

TEST (EffectChain, LevelMatchBringsAQuietChainBackAndHoldsInSilence)
{
    ProcessorHarness h (48000.0, 512);
    auto& p = h.processor;
    p.setParam (ParamId::filtCutoff, 500.0f); // a 1 kHz sine comes out about 5 times quieter
    p.setParam (ParamId::filtReso, 0.0f);
    // Turns level matching on for the quiet 500 Hz low-pass chain.
    p.setParam (ParamId::autoGain, 1.0f);

    SineSource source;
    // 150 blocks of 512 is 76800 samples, 1.6 seconds, for the level to settle.
    for (int block = 0; block < 150; ++block, source.start += 512)
        h.run (512, source);

    auto& out = h.run (512, source);
    // The gain must undo roughly the fivefold drop of the filter.
    EXPECT_GT (p.autoGainLevel, 4.0f);
    EXPECT_LT (p.autoGainLevel, 8.0f);
    // The RMS of a 0.5 amplitude sine is 0.5 / √2, about 0.354, so the output returns to the
    // input's level.
    EXPECT_NEAR (SignalMeasure::rms (out.getReadPointer (0), 512), 0.5 / std::sqrt (2.0), 0.02);

    // The following blocks run without a source, and the gain must stay exactly at its settled
    // value.
    const float held = p.autoGainLevel;
    for (int block = 0; block < 5; ++block)
        h.run (512);
    EXPECT_EQ (p.autoGainLevel, held);

    // Preparing again returns the gain to unity.
    p.prepareToPlay (48000.0, 512);
    EXPECT_EQ (p.autoGainLevel, 1.0f);
}

TEST (EffectChain, SyncedDelayFollowsTheHostTempo)
{
    struct FixedTempo : juce::AudioPlayHead
    {
        // At 60 BPM a quarter note lasts one second.
        double bpm = 60.0;
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            return info;
        }
    } playHead;

    ProcessorHarness h (48000.0, 512);
    auto& p = h.processor;
    p.setParam (ParamId::spaceEnable, 1.0f);
    p.setParam (ParamId::delaySync, 1.0f);
    p.setParam (ParamId::delayDiv, TendraMod::quarterNote);

    h.run (512);
    EXPECT_FLOAT_EQ (p.space.delaySamples, 24000.0f); // 120 BPM until a host says otherwise

    p.setPlayHead (&playHead);
    h.run (512);
    // With the play head attached the quarter note becomes 1 s, 48000 samples at this rate.
    EXPECT_FLOAT_EQ (p.space.delaySamples, 48000.0f);
    p.setPlayHead (nullptr);
}

TEST (EffectChain, BadInputNeverLeavesAndTheChainRecovers)
{
    // Runs the whole test once with a mono and once with a stereo harness.
    for (int channels : { 1, 2 })
    {
        ProcessorHarness h (48000.0, 256, channels);
        auto& p = h.processor;
        enableEveryStage (p);
        // Feedback 0.95 keeps the delay loop long, so a bad value entering it would recirculate
        // for many blocks.
        p.setParam (ParamId::delayFeedback, 0.95f);
        p.setParam (ParamId::grainMix, 0.5f);
        p.setParam (ParamId::reverbMix, 0.5f);
        p.setParam (ParamId::delayMix, 0.5f);

        // NaN, both infinities, 1e-42 (below the smallest normal float, about 1.18e-38) and an
        // ordinary 1.0.
        const float bad[] = { std::nanf (""), INFINITY, -INFINITY, 1e-42f, 1.0f };
        for (float value : bad)
        {
            // Every third sample carries the bad value and the rest are 1, so each block mixes
            // both into every stage.
            auto& out = h.run (256, [&] (int, int i) { return i % 3 == 0 ? value : 1.0f; });
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 256; ++i)
                    ASSERT_TRUE (std::isfinite (out.getSample (ch, i)) && std::abs (out.getSample (ch, i)) < 2.0f);
        }

        // Full-scale DC for a while: bounded, finite.
        for (int block = 0; block < 400; ++block)
        {
            auto& out = h.run (256, [] (int, int) { return 1.0f; });
            // Only the block's last sample is checked during the long DC run.
            ASSERT_TRUE (std::isfinite (out.getSample (0, 255)));
        }

        // Clean input again (and a tamer loop): the output is a sane, finite signal
        // within a few seconds.
        p.setParam (ParamId::delayFeedback, 0.3f);
        SineSource source;
        source.amplitude = 0.25f;
        // Holds the RMS of the last block only, the one judged after the loop.
        double level = 0.0;
        for (int block = 0; block < 600; ++block, source.start += 256)
        {
            auto& out = h.run (256, source);
            level = SignalMeasure::rms (out.getReadPointer (0), 256);
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE (std::isfinite (out.getSample (0, i)));
        }
        // After 600 blocks of 256 samples, 3.2 seconds, the level must be above near-silence and
        // below 1.5.
        EXPECT_GT (level, 0.01) << channels;
        EXPECT_LT (level, 1.5) << channels;
    }
}

TEST (EffectChain, FullChainBlocksAllocateNothing)
{
    ProcessorHarness h (48000.0, 512);
    auto& p = h.processor;
    enableEveryStage (p);
    p.setParam (ParamId::autoGain, 1.0f);
    p.setParam (ParamId::mix, 0.7f);
    p.setParam (ParamId::delaySync, 1.0f);
    for (int n = 0; n < 4; ++n)
    {
        // Probes 0 to 3 get targets 1, 4, 7 and 10, each at depth 0.4, so modulation runs in every
        // block.
        p.setParam (ParamId::probeTarget (n), (float) (1 + 3 * n));
        p.setParam (ParamId::probeDepth (n), 0.4f);
    }

    SineSource source;
    // One block through the harness before counting, so first-use work is not counted.
    h.run (512, source);

    // The buffer and MIDI buffer are made outside the counted loop, so only processBlock's own
    // work is measured.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 100; ++block)
    {
        for (int i = 0; i < 512; ++i)
            buffer.setSample (0, i, sine (block * 512 + i));

        // Made just before processBlock, so the count covers that call only; any allocation fails
        // the block with its number.
        AllocationCounter allocations;
        p.processBlock (buffer, midi);
        ASSERT_EQ (allocations.count(), 0u) << block;
    }
}
