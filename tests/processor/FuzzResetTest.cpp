/*
 * Checks that FuzzProcessor's fresh() gives back a processor indistinguishable from a newly made
 * one, however the previous user left it. leaveEverythingChanged drives one processor through
 * layout, rate, play head, state loading, history, snapshots, re-seeds, notes and bypassed blocks,
 * and expectAlike then compares every inspectable part with a new processor seeded by
 * seedGenerator. The second test reruns each host fuzz input on the reused processor after fresh()
 * and on a new one, comparing the step traces HostSequence records. The last test shows the trace
 * comparison does detect a change of one byte in an input.
 */
#include <gtest/gtest.h>

#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"
#include "support/FullPatch.h"
#include "support/FuzzCorpus.h"
#include "support/FuzzProcessor.h"
#include "support/HostSequence.h"
#include "support/StateHelpers.h"

// The fuzz targets run every input on one processor, reset in between: an input must
// then behave exactly as on a new processor, whatever ran before it.

namespace
{
namespace id = ParamId;

// A play head fixed at 93 BPM, so the processor picks up a host tempo that the reset must clear.
struct Tempo : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (93.0);
        return info;
    }
};

// The buffer takes the processor's current output channel count, so it also follows the mono
// layout; the input is a fixed sine with each channel 97 samples further in phase.
void runBlock (TendraAudioProcessor& p, int numSamples, bool hostBypass = false, int note = -1)
{
    juce::AudioBuffer<float> buffer (p.getTotalNumOutputChannels(), numSamples);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, 0.3f * std::sin (0.01f * (float) (i + 97 * ch)));

    juce::MidiBuffer midi;
    if (note >= 0)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

    if (hostBypass)
        p.processBlockBypassed (buffer, midi);
    else
        p.processBlock (buffer, midi);
}

/** Leaves something behind in every part a host, the user or a fuzz input can reach:
    another layout, rate and block size, a play head, every stage and source at work,
    notes, control changes, a loaded state with a foreign root and stray children,
    snapshots, scan paths, history steps, a re-seed, the work ahead of a tick, the host's
    bypass and a block longer than prepared. */
void leaveEverythingChanged (TendraAudioProcessor& p, Tempo& tempo)
{
    // Mono in and out; ASSERT_TRUE here only returns from this helper on failure.
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (p.setBusesLayout (mono));
    // A rate and block size the new processor is not set to, so expectAlike can see whether the
    // reset restores them.
    p.setRateAndBufferSizeDetails (96000.0, 64);
    p.prepareToPlay (96000.0, 64);
    p.setPlayHead (&tempo);
    p.setNonRealtime (true);

    FullPatch::everything (p);
    // Changes the parameter at index 5 through the host notification path rather than setParam.
    p.getParameters()[5]->setValueNotifyingHost (0.37f);

    {
        // A second processor's saved state, renamed to another root tag and given a PARAM with an
        // unknown id and an unknown child, is loaded into p.
        TendraAudioProcessor other;
        other.setParam (id::feed, 0.03f);
        StateHelpers::captureConstant (other, 1, 0.6f, 0.2f);
        auto xml = StateHelpers::toXml (StateHelpers::save (other));
        xml->setTagName ("SomeOtherRoot");
        auto* stray = xml->createNewChildElement ("PARAM");
        stray->setAttribute ("id", "noSuchParameter");
        stray->setAttribute ("value", "3");
        xml->createNewChildElement ("unknownChild")->setAttribute ("x", "1");
        StateHelpers::load (p, StateHelpers::toBlock (*xml));
    }

    FullPatch::everything (p);
    p.setScanPathFromString (1, "0.9,0.1;0.2,0.2;0.5,0.5");

    {
        // Each scoped PatchAction records one step; two steps and an undo leave history entries,
        // which expectAlike requires to be gone after the reset.
        PatchAction step (p, "first");
        p.setParam (id::filtCutoff, 400.0f);
    }
    {
        PatchAction step (p, "second");
        p.setParam (id::reverbMix, 0.9f);
    }
    p.undo();

    p.snapshots.requestCapture (0);
    p.requestReseed();

    // 200 blocks of 64 samples: blocks 49, 99, 149 and 199 go through the host's bypass, and every
    // seventh block starts with a note of 40 + b % 50, e.g. block 56 plays 46.
    for (int b = 0; b < 200; ++b)
        runBlock (p, 64, b % 50 == 49, b % 7 == 0 ? 40 + b % 50 : -1);

    runBlock (p, 1000); // longer than prepared
    // These requests are made after the last block, so they are still pending when the reset
    // comes; expectAlike checks no capture or clear request remains.
    p.snapshots.requestClear (1);
    p.snapshots.requestCapture (1);
    p.setFieldWorkAhead (false);
    p.fieldDisplay.replace (std::vector<float> (12, 0.5f), { 4, 3 });

    juce::Random random (5);
    p.randomizePatch (false, false, false, false, random);
}

// The parameter tree as XML text, so trees can be compared as whole strings.
std::string treeText (TendraAudioProcessor& p) { return p.apvts.copyState().toXmlString().toStdString(); }

void expectSameFloats (const std::vector<float>& a, const std::vector<float>& b, const char* what)
{
    EXPECT_TRUE (StateHelpers::bitEqual (a, b)) << what;
}

/** Everything one can look at without running the processor. */
void expectAlike (TendraAudioProcessor& reset, TendraAudioProcessor& made)
{
    // Compares the serialized tree first, then each parameter's normalised value by index.
    EXPECT_EQ (treeText (reset), treeText (made));

    for (int i = 0; i < made.getParameters().size(); ++i)
        EXPECT_EQ (reset.getParameters()[i]->getValue(), made.getParameters()[i]->getValue()) << i;

    EXPECT_TRUE (reset.getBusesLayout() == made.getBusesLayout());
    EXPECT_EQ (reset.getSampleRate(), made.getSampleRate());
    EXPECT_EQ (reset.getBlockSize(), made.getBlockSize());
    // The reset must drop the play head and non-realtime mode that leaveEverythingChanged set.
    EXPECT_EQ (reset.getPlayHead(), nullptr);
    EXPECT_FALSE (reset.isNonRealtime());

    expectSameFloats (reset.field.u, made.field.u, "u");
    expectSameFloats (reset.field.v, made.field.v, "v");
    expectSameFloats (reset.field.uNext, made.field.uNext, "uNext");
    expectSameFloats (reset.field.vNext, made.field.vNext, "vNext");
    EXPECT_EQ (reset.field.changeCount(), made.field.changeCount());
    EXPECT_EQ (reset.field.feed, made.field.feed);
    EXPECT_EQ (reset.field.kill, made.field.kill);

    for (size_t s = 0; s < 2; ++s)
    {
        EXPECT_EQ (reset.field.hasSnap[s].load(), made.field.hasSnap[s].load());
        expectSameFloats (reset.field.snapU[s], made.field.snapU[s], "snapU");
        expectSameFloats (reset.field.snapV[s], made.field.snapV[s], "snapV");
        EXPECT_FALSE (reset.snapshots.isCaptureRequested ((int) s));
        EXPECT_FALSE (reset.snapshots.isClearRequested ((int) s));
    }

    EXPECT_FALSE (reset.snapshots.isLoadWaiting());
    EXPECT_FALSE (reset.reseed.isRaised());
    EXPECT_EQ (reset.reseed.seed(), made.reseed.seed());

    std::vector<float> shownReset, shownMade;
    const auto gridReset = reset.fieldDisplay.copyTo (shownReset);
    const auto gridMade = made.fieldDisplay.copyTo (shownMade);
    EXPECT_EQ (gridReset.width, gridMade.width);
    EXPECT_EQ (gridReset.height, gridMade.height);
    expectSameFloats (shownReset, shownMade, "display");

    EXPECT_EQ (reset.getScanPaths(), made.getScanPaths());
    EXPECT_FALSE (reset.getHistory().canUndo());
    EXPECT_FALSE (reset.getHistory().canRedo());
    // Tick count and the work-ahead counters must start from zero, not match whatever the other
    // processor has.
    EXPECT_EQ (reset.getTickCount(), 0u);
    EXPECT_EQ (reset.getControlPeriod(), made.getControlPeriod());
    EXPECT_EQ (reset.getHostBpm(), made.getHostBpm());
    EXPECT_EQ (reset.fieldLookahead().iterationsDone(), 0);
    EXPECT_EQ (reset.fieldLookahead().ticksTakingWorkAhead(), 0);
    EXPECT_EQ (reset.fieldLookahead().ticksDiscardingWorkAhead(), 0);

    for (int t = 0; t < TendraMod::numTargets; ++t)
    {
        EXPECT_EQ (reset.modulation.modSum[(size_t) t].load(), 0.0f);
        // Only whether each applied value is NaN is compared, not the value itself.
        EXPECT_TRUE (std::isnan (reset.appliedModulation.read (t)) == std::isnan (made.appliedModulation.read (t)));
    }

    for (int n = 0; n < TendraMod::numSources; ++n)
        EXPECT_EQ (reset.modulation.sourceValue (n), made.modulation.sourceValue (n));

    EXPECT_EQ (reset.envLevel, made.envLevel);
    EXPECT_EQ (reset.envLevelShared.load(), made.envLevelShared.load());
    EXPECT_EQ (reset.injectCount.load(), 0);
    EXPECT_EQ (reset.injectX.load(), made.injectX.load());
    EXPECT_EQ (reset.autoGainLevel, made.autoGainLevel);
    EXPECT_EQ (reset.getTailLengthSeconds(), made.getTailLengthSeconds());
    // The saved state of both must be equal as well.
    EXPECT_EQ (StateHelpers::save (reset), StateHelpers::save (made));
}

// HostSequence::run returns an empty string when the input ran without error; the recorded trace
// is returned either way.
HostSequence::Trace traceOf (TendraAudioProcessor& p, const juce::MemoryBlock& bytes)
{
    HostSequence::Trace trace;
    EXPECT_EQ (HostSequence::run (p, (const uint8_t*) bytes.getData(), bytes.getSize(), &trace), "");
    return trace;
}

void expectSameTrace (const HostSequence::Trace& reset, const HostSequence::Trace& made, const juce::String& input)
{
    // A differing step count stops the comparison, since steps would no longer line up.
    ASSERT_EQ (reset.steps.size(), made.steps.size()) << input;

    // Reports only the first differing step, then returns, so one divergence gives one failure.
    for (size_t i = 0; i < made.steps.size(); ++i)
        if (reset.steps[i] != made.steps[i])
        {
            ADD_FAILURE() << input << ": after the reset the run parts from a new processor's at step " << i
                          << " of " << made.steps.size();
            return;
        }
}

/** The host fuzzer's corpus and regressions, and sequences of random bytes that reach
    further (long blocks, loads of damaged bytes, layouts, rolls). */
std::vector<std::pair<juce::String, juce::MemoryBlock>> hostInputs()
{
    std::vector<std::pair<juce::String, juce::MemoryBlock>> inputs;

    for (const auto* folder : { "corpus/host", "regressions/host" })
        for (const auto& file : FuzzCorpus::filesIn (folder))
            inputs.emplace_back (file.getFileName(), FuzzCorpus::load (file));

    // Seed 31 makes the random sequences the same on every run: 24 sequences of 200 to 1999 bytes.
    juce::Random random (31);
    for (int n = 0; n < 24; ++n)
    {
        juce::MemoryBlock bytes ((size_t) (200 + random.nextInt (1800)));
        random.fillBitsRandomly (bytes.getData(), bytes.getSize());
        inputs.emplace_back ("random sequence " + juce::String (n), bytes);
    }

    return inputs;
}
}

TEST (FuzzReset, LeavesWhatANewProcessorHas)
{
    FuzzProcessor processors;
    Tempo tempo;
    // The processor changed here is the one the next fresh() call resets.
    leaveEverythingChanged (processors.fresh(), tempo);

    auto& reset = processors.fresh();
    TendraAudioProcessor made;
    FuzzProcessor::seedGenerator (made);
    expectAlike (reset, made);

    // A second reset of a reset processor changes nothing.
    expectAlike (processors.fresh(), made);
}

TEST (FuzzReset, EveryInputRunsAfterAResetAsOnANewProcessor)
{
    const auto inputs = hostInputs();
    // Of these, 24 are random, so at least 6 must come from the corpus and regression folders.
    ASSERT_GE (inputs.size(), 30u);

    FuzzProcessor processors;
    Tempo tempo;
    leaveEverythingChanged (processors.fresh(), tempo);

    // Each input right after the one before it (and the first after everything above).
    for (const auto& [name, bytes] : inputs)
    {
        TendraAudioProcessor made;
        FuzzProcessor::seedGenerator (made);
        // A new processor gives the expected trace for this input alone.
        const auto expected = traceOf (made, bytes);
        // The reused processor carries whatever the previous input left, so each input checks the
        // reset after another input.
        expectSameTrace (traceOf (processors.fresh(), bytes), expected, name);
    }
}

TEST (FuzzReset, TheTraceTellsRunsApart)
{
    // The comparison above can fail: one automated value apart, the traces part.
    const uint8_t calls[] = { 0, 17, 40, 2, 6, 0, 0, 0 }; // automate a parameter, then a block
    uint8_t changed[std::size (calls)];
    std::copy (std::begin (calls), std::end (calls), changed);
    // Only the third byte differs between the two inputs.
    changed[2] = 200;

    FuzzProcessor processors;
    HostSequence::Trace first, second;
    EXPECT_EQ (HostSequence::run (processors.fresh(), calls, std::size (calls), &first), "");
    EXPECT_EQ (HostSequence::run (processors.fresh(), changed, std::size (changed), &second), "");
    ASSERT_EQ (first.steps.size(), second.steps.size());
    // The last step of the two traces must differ, so a single changed value does show in the
    // comparison.
    EXPECT_NE (first.steps.back(), second.steps.back());
}
