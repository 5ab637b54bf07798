/*
 * Checks the processor as a host sees it and the work each block does around the control tick. It
 * covers the reported properties, the accepted bus layouts, and a control period derived from the
 * sample rate. It also covers ticks that carry leftover samples across blocks, the field and its
 * display copy advancing per tick, reseed requests, pass-through and bypass, the output soft
 * clipper, blocks longer than prepared, mono, and a processBlock that allocates nothing.
 * ProcessorHarness prepares a processor at a given rate, block size and channel count, and runs
 * blocks filled by an optional generator of (channel, sample).
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"
#include "state/ParameterIds.h"

#include <cmath>
#include <cstring>

TEST (ProcessorFrame, HostFacingProperties)
{
    TendraAudioProcessor p;
    EXPECT_EQ (p.getName(), "Tendra");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_GT (p.getTailLengthSeconds(), 0.0); // its filter's ring, a few milliseconds (TailLength.CountsTheFiltersResonance)
    // A single unnamed program, and no separate bypass parameter reported to the host.
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), juce::String());
    EXPECT_EQ (p.getBypassParameter(), nullptr);
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
}

TEST (ProcessorFrame, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    TendraAudioProcessor p;
    using Set = juce::AudioChannelSet;

    struct Case { Set in, out; bool accepted; };
    // Only matching mono-to-mono or stereo-to-stereo layouts are accepted; wider sets, mismatched
    // pairs and a disabled input are rejected.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::disabled(), Set::stereo(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (ProcessorFrame, ControlPeriodFollowsSampleRate)
{
    TendraAudioProcessor p;
    // Before any prepareToPlay the period is the 48 kHz value.
    EXPECT_EQ (p.getControlPeriod(), 800);

    struct Case { double rate; int period; };
    // Sixty ticks a second, rounded: 44100 / 60 = 735, 22050 / 60 = 367.5 gives 368, and 30 / 60 =
    // 0.5 gives 1.
    for (auto c : { Case { 44100.0, 735 }, Case { 48000.0, 800 }, Case { 96000.0, 1600 }, Case { 22050.0, 368 }, Case { 30.0, 1 } })
    {
        p.prepareToPlay (c.rate, 256);
        EXPECT_EQ (p.getControlPeriod(), c.period) << c.rate;
    }
}

TEST (ProcessorFrame, ControlTicksCarryTheRemainderAcrossBlocks)
{
    {
        ProcessorHarness h (48000.0, 1);
        // With one-sample blocks the first tick comes on the 800th sample, not before.
        for (int i = 0; i < 799; ++i)
            h.run (1);
        EXPECT_EQ (h.processor.getTickCount(), 0u);
        h.run (1);
        EXPECT_EQ (h.processor.getTickCount(), 1u);
        for (int i = 0; i < 800; ++i)
            h.run (1);
        EXPECT_EQ (h.processor.getTickCount(), 2u);
    }
    {
        ProcessorHarness h (48000.0, 2048);
        h.run (2048);
        // 2048 = 2 × 800 + 448, and the 448 samples are carried over: 352 more make the third
        // tick, and a further 2048 give 448 + 2048 = 2496, two more ticks, five in all.
        EXPECT_EQ (h.processor.getTickCount(), 2u); // 448 samples carried
        h.run (352);
        EXPECT_EQ (h.processor.getTickCount(), 3u);
        h.run (2048);
        EXPECT_EQ (h.processor.getTickCount(), 5u);
    }
}

TEST (ProcessorFrame, EachTickAdvancesTheFieldAndItsDisplayCopy)
{
    ProcessorHarness h;
    // Copies the display grid out and checks that it has the field's dimensions.
    auto displayed = [&h]
    {
        std::vector<float> cells;
        const auto grid = h.processor.fieldDisplay.copyTo (cells);
        EXPECT_EQ (grid.width, ReactionDiffusion::width);
        EXPECT_EQ (grid.height, ReactionDiffusion::height);
        return cells;
    };

    const auto start = h.processor.field.v;
    // Before the first tick the display copy already matches the field.
    EXPECT_EQ (displayed(), start);

    h.run (800);
    EXPECT_NE (h.processor.field.v, start);
    EXPECT_EQ (displayed(), h.processor.field.v);

    // While the editor holds the lock the tick skips the copy instead of waiting.
    const auto shown = displayed();
    {
        const auto editorHoldsIt = h.processor.fieldDisplay.hold();
        h.run (800);
    }
    // After the lock is released the display still shows the earlier frame, because nothing copies
    // again until the next tick.
    EXPECT_EQ (displayed(), shown);
    EXPECT_NE (h.processor.field.v, shown);
}

TEST (ProcessorFrame, FlowSetsIterationsPerTick)
{
    // A tick at flow f equals iterationsForFlow(f) plain steps from the same start.
    for (float flow : { 0.0f, 0.1f, 1.0f })
    {
        ProcessorHarness h;
        h.processor.setParam (ParamId::flow, flow);
        ReactionDiffusion expected = h.processor.field;
        // The copy is given the feed and kill values the tick works with, so only the number of
        // plain steps can make the two fields differ.
        expected.feed = 0.0545f;
        expected.kill = 0.062f;

        h.run (800);

        for (int i = 0; i < ReactionDiffusion::iterationsForFlow (flow); ++i)
            expected.step();

        EXPECT_EQ (h.processor.field.v, expected.v) << "flow " << flow;
    }
}

TEST (ProcessorFrame, ReseedRequestIsTakenOnceAtTheNextBlock)
{
    ProcessorHarness h;
    // Half a second of ticks moves the field well away from its starting seed.
    h.runSeconds (0.5);

    // The request carries seed 1, which the next block applies exactly once and then lowers.
    h.processor.reseed.raise (1);
    h.run (16); // no tick in this block, so the field is exactly the fresh seed

    ReactionDiffusion fresh;
    fresh.seed (1);
    EXPECT_EQ (h.processor.field.v, fresh.v);
    EXPECT_FALSE (h.processor.reseed.isRaised());
    // Reseeding leaves the feed parameter at 0.0545.
    EXPECT_FLOAT_EQ (h.processor.apvts.getRawParameterValue (ParamId::feed)->load(), 0.0545f);

    // requestReseed chooses its own seed, which is read back from reseed.seed() once the block has
    // taken it.
    h.processor.requestReseed();
    EXPECT_TRUE (h.processor.reseed.isRaised());
    h.run (16);
    fresh.seed (h.processor.reseed.seed());
    EXPECT_EQ (h.processor.field.v, fresh.v);
}

TEST (ProcessorFrame, AudioPassesThroughAndMidiNeverLeaves)
{
    // With every stage off the chain is the identity below full scale.
    ProcessorHarness h;
    h.processor.setParam (ParamId::filterEnable, 0.0f);
    h.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
    h.midi.addEvent (juce::MidiMessage::controllerEvent (2, 7, 99), 10);

    // Input stays within ±0.5, below full scale, so each output sample must equal its input bit
    // for bit.
    auto& out = h.run (512, [] (int ch, int i) { return 0.5f * std::sin (0.01f * (float) i + (float) ch); });

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (out.getSample (ch, i), 0.5f * std::sin (0.01f * (float) i + (float) ch));

    // The MIDI buffer is empty after the block, even though producesMidi() is true.
    EXPECT_TRUE (h.midi.isEmpty());
}

TEST (ProcessorFrame, BypassLeavesTheInputUntouchedWhileTheFieldRuns)
{
    ProcessorHarness h;
    h.processor.setParam (ParamId::bypass, 1.0f);
    const auto before = h.processor.field.v;

    // Values beyond full scale would be bent by the clipper if it ran.
    auto& out = h.run (1024, [] (int ch, int i) { return ch == 0 ? 3.0f : -0.25f * (float) (i % 7); });

    for (int i = 0; i < 1024; ++i)
    {
        ASSERT_EQ (out.getSample (0, i), 3.0f);
        ASSERT_EQ (out.getSample (1, i), -0.25f * (float) (i % 7));
    }

    // 1024 samples at an 800-sample period give exactly one tick, which runs even under bypass.
    EXPECT_EQ (h.processor.getTickCount(), 1u);
    EXPECT_NE (h.processor.field.v, before);
}

TEST (ProcessorFrame, SoftClipBendsPeaksAndSilencesNonFiniteSamples)
{
    ProcessorHarness h;
    h.processor.setParam (ParamId::filterEnable, 0.0f);
    const float inputs[] = { 3.0f, -3.0f, 1.0f, -0.5f, std::nanf (""), INFINITY, -INFINITY, 1e30f };
    // Samples with magnitude up to 1 pass unchanged; beyond that the output is sign × (1 +
    // tanh(|x| − 1)), so 3 gives 1 + tanh(2) = 1.9640276 and 1e30 saturates at 2. NaN and both
    // infinities become 0.
    const float expected[] = { 1.9640276f, -1.9640276f, 1.0f, -0.5f, 0.0f, 0.0f, 0.0f, 2.0f };

    auto& out = h.run (8, [&] (int, int i) { return inputs[i]; });

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_FLOAT_EQ (out.getSample (ch, i), expected[i]) << "input " << inputs[i];
            // Whatever the input, the output magnitude never exceeds 2.
            EXPECT_LT (std::abs (out.getSample (ch, i)), 2.0f + 1e-6f);
        }
}

TEST (ProcessorFrame, LongerBlockThanPreparedIsHandled)
{
    // Prepared for 64 samples but handed 4096, which is 5 × 800 + 96, hence five ticks.
    ProcessorHarness h (48000.0, 64);
    h.processor.setParam (ParamId::filterEnable, 0.0f);
    auto& out = h.run (4096, [] (int, int i) { return (float) (i % 5) * 0.1f; });

    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ (out.getSample (1, i), (float) (i % 5) * 0.1f);

    EXPECT_EQ (h.processor.getTickCount(), 5u);
}

TEST (ProcessorFrame, MonoLayoutRuns)
{
    // Mono at 44.1 kHz: sample 100 is 1.0 and passes unchanged, while sample 200 is 2.0 and clips
    // to 1 + tanh(1).
    ProcessorHarness h (44100.0, 256, 1);
    h.processor.setParam (ParamId::filterEnable, 0.0f);
    EXPECT_EQ (h.processor.getTotalNumOutputChannels(), 1);
    auto& out = h.run (256, [] (int, int i) { return 0.01f * (float) i; });
    EXPECT_FLOAT_EQ (out.getSample (0, 100), 1.0f);
    EXPECT_FLOAT_EQ (out.getSample (0, 200), 1.0f + std::tanh (1.0f));
}

TEST (ProcessorFrame, ProcessBlockDoesNotAllocate)
{
    ProcessorHarness h (48000.0, 512);
    h.processor.setParam (ParamId::flow, 1.0f);
    // A warm-up block runs first, so any one-time setup happens outside the counted calls; flow 1
    // gives the most iterations per tick.
    h.run (512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (256);

    for (int block = 0; block < 200; ++block)
    {
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 0);
        buffer.clear();
        buffer.setSample (0, 0, 0.5f);

        // The counter spans only the processBlock call, so filling the buffers beforehand is not
        // counted.
        AllocationCounter allocations;
        h.processor.processBlock (buffer, midi);
        ASSERT_EQ (allocations.count(), 0u) << "block " << block;
    }

    // 200 × 512 samples plus the 512-sample warm-up is 102912 samples, or 128 ticks at 800 samples
    // each.
    EXPECT_GE (h.processor.getTickCount(), 120u);
}
