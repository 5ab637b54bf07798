#include <gtest/gtest.h>

#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"
#include "support/FullPatch.h"
#include "support/ProcessorHarness.h"
#include "support/SignalMeasure.h"
#include "support/StateHelpers.h"
#include "support/TestTransport.h"

#include <functional>
#include <optional>
#include <vector>

// "Restart on Play": when the host's transport starts, the field, the modulation and every
// module's own motion start again from the patch, so the same passage sounds the same
// every time it plays, whatever happened while the transport stood still.

namespace
{
constexpr double rate = 48000.0;

// The audio after the play start: two tones and a little noise, the same in every run.
float music (int channel, juce::int64 index)
{
    const auto hash = (juce::uint32) ((juce::uint32) index * 2654435761u + (juce::uint32) channel * 40503u);
    const double t = (double) index / rate;
    return (float) (0.3 * std::sin (juce::MathConstants<double>::twoPi * (196.0 + 97.0 * channel) * t)
                    + 0.1 * std::sin (juce::MathConstants<double>::twoPi * 1310.0 * t)
                    + 0.05 * ((double) (hash >> 8) / 16777216.0 - 0.5));
}

struct Played
{
    juce::AudioBuffer<float> audio;
    std::vector<std::pair<juce::int64, std::vector<juce::uint8>>> midiOut;
};

// What happened while the transport stood still: silence in, blocks of some size, notes
// painting the field.
struct History
{
    const char* name;
    int blockSize;
    double stoppedSeconds;
    int firstNote;
};

using PatchSetUp = std::function<void (TendraAudioProcessor&)>;

// A host's session: the patch, the transport stopped for a while, then playing the music
// in blocks of playBlock with notes at the same places after the start.
Played playAfter (const History& history, const PatchSetUp& setUp, bool restartOnPlay, int playBlock, double seconds)
{
    ProcessorHarness h (rate, 512);
    auto& p = h.processor;
    TestTransport transport;
    p.setPlayHead (&transport);

    FullPatch::everything (p);
    p.setParam (ParamId::restartOnPlay, restartOnPlay ? 1.0f : 0.0f);

    if (setUp)
        setUp (p);

    const auto stopped = (juce::int64) (history.stoppedSeconds * rate);
    int note = history.firstNote;

    for (juce::int64 done = 0, block = 0; done < stopped; done += history.blockSize, ++block)
    {
        h.midi.clear();

        if (block % 9 == 0)
        {
            h.midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 90), 0);
            note = 36 + (note - 36 + 7) % 60;
        }

        h.run (history.blockSize);
    }

    transport.playing = true;
    const auto total = (juce::int64) (seconds * rate);
    const auto noteEvery = (juce::int64) (rate / 4);
    Played played;
    played.audio.setSize (2, (int) total);

    for (juce::int64 start = 0; start < total; start += playBlock)
    {
        const int n = (int) std::min<juce::int64> (playBlock, total - start);
        h.midi.clear();

        for (juce::int64 at = start; at < start + n; ++at)
            if (at % noteEvery == 0)
                h.midi.addEvent (juce::MidiMessage::noteOn (1, 40 + (int) (at / noteEvery * 5 % 50), (juce::uint8) 100), (int) (at - start));

        auto& out = h.run (n, [start] (int ch, int i) { return music (ch, start + i); });

        for (int ch = 0; ch < 2; ++ch)
            played.audio.copyFrom (ch, (int) start, out, ch, 0, n);

        for (const auto event : h.midi)
            played.midiOut.push_back ({ start + event.samplePosition,
                                        std::vector<juce::uint8> (event.data, event.data + event.numBytes) });

        transport.position += n;
    }

    p.setPlayHead (nullptr);
    return played;
}

int differingSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    int differing = 0;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            differing += a.getSample (ch, i) != b.getSample (ch, i) ? 1 : 0;

    return differing;
}

void evolveAndCapture (TendraAudioProcessor& p, int seed, int steps, int slot)
{
    p.field.seed (seed);
    for (int i = 0; i < steps; ++i)
        p.field.step();
    p.snapshots.requestCapture (slot);
    StateHelpers::takeRequests (p);
}

const History histories[] = {
    { "a short stop in prepared-size blocks", 512, 0.7, 40 },
    { "a long stop in odd blocks with other notes", 300, 2.3, 71 },
};
}

TEST (RestartOnPlay, APassagePlaysTheSameWhateverCameBeforeIt)
{
    struct Case
    {
        const char* patch;
        PatchSetUp setUp;
        int playBlock;
    };

    const Case cases[] = {
        { "the constructor's seed", {}, 512 },
        { "a seed Reseed drew", [] (TendraAudioProcessor& p) { p.reseed.raise (90210); StateHelpers::takeRequests (p); }, 512 },
        { "snapshot A", [] (TendraAudioProcessor& p) { evolveAndCapture (p, 5, 300, 0); }, 512 },
        { "the morph between A and B",
          [] (TendraAudioProcessor& p)
          {
              evolveAndCapture (p, 5, 300, 0);
              evolveAndCapture (p, 8, 500, 1);
              p.setParam (ParamId::morphEnable, 1.0f);
          },
          512 },
        { "the constructor's seed, blocks longer than prepared", {}, 4096 + 13 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.patch);
        const auto first = playAfter (histories[0], c.setUp, true, c.playBlock, 2.0);
        const auto second = playAfter (histories[1], c.setUp, true, c.playBlock, 2.0);

        EXPECT_GT (SignalMeasure::rms (first.audio.getReadPointer (0), first.audio.getNumSamples()), 0.05);
        EXPECT_EQ (differingSamples (first.audio, second.audio), 0);
        EXPECT_GT (first.midiOut.size(), 100u);
        EXPECT_EQ (first.midiOut, second.midiOut);
    }

    // Without the switch the field, the dots and the grains go on from where they were.
    const auto first = playAfter (histories[0], {}, false, 512, 2.0);
    const auto second = playAfter (histories[1], {}, false, 512, 2.0);
    EXPECT_GT (differingSamples (first.audio, second.audio), first.audio.getNumSamples());
    EXPECT_NE (first.midiOut, second.midiOut);
}

// A start is the first block reported playing after one reported stopped, or the first
// after construction or prepareToPlay; a loop while playing is none, and a block whose
// play head says nothing changes nothing.
TEST (RestartOnPlay, StartsWhenTheTransportStartsAndOnlyThen)
{
    struct Step
    {
        const char* what;
        std::optional<bool> playing;
        juce::int64 position;
        bool prepareFirst;
        uint32_t restarts;
    };

    const Step steps[] = {
        { "playing from the first block after construction", true, 0, false, 1 },
        { "playing on", true, 512, false, 1 },
        { "a loop jumps back while playing", true, 0, false, 1 },
        { "a block without a position", std::nullopt, 512, false, 1 },
        { "playing after it", true, 1024, false, 1 },
        { "stopped", false, 1536, false, 1 },
        { "stopped, a block without a position", std::nullopt, 1536, false, 1 },
        { "playing again", true, 1536, false, 2 },
        { "prepared again while playing", true, 2048, true, 3 },
        { "playing on", true, 2560, false, 3 },
        { "stopped", false, 4000, false, 3 },
        { "prepared again while stopped", false, 4000, true, 3 },
        { "playing from where it stopped", true, 4000, false, 4 },
    };

    for (const bool on : { true, false })
    {
        TendraAudioProcessor p;
        p.setParam (ParamId::restartOnPlay, on ? 1.0f : 0.0f);
        p.setRateAndBufferSizeDetails (rate, 512);
        TestTransport transport;
        p.setPlayHead (&transport);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;

        for (const auto& step : steps)
        {
            if (step.prepareFirst || &step == steps)
                p.prepareToPlay (rate, 512);

            transport.playing = step.playing;
            transport.position = step.position;
            buffer.clear();
            p.processBlock (buffer, midi);
            EXPECT_EQ (p.getRestartCount(), on ? step.restarts : 0u) << step.what << (on ? "" : ", switched off");
        }

        p.setPlayHead (nullptr);
    }

    // A host without a play head, or one that never plays, never starts anything.
    for (const bool withPlayHead : { false, true })
    {
        ProcessorHarness h;
        TestTransport stopped;
        if (withPlayHead)
            h.processor.setPlayHead (&stopped);
        h.processor.setParam (ParamId::restartOnPlay, 1.0f);
        h.runSeconds (1.0);
        EXPECT_EQ (h.processor.getRestartCount(), 0u) << (withPlayHead ? "never playing" : "no play head");
        h.processor.setPlayHead (nullptr);
    }
}

// At a start, before the block's requests and notes, the field is the patch's again:
// snapshot A when it holds a capture, otherwise a fresh start from the patch's seed. The
// envelope starts from nothing, whatever the input was while the transport stood still.
TEST (RestartOnPlay, TheFieldStartsAgainFromThePatch)
{
    struct Case
    {
        const char* what;
        PatchSetUp setUp;              // before the transport stops
        PatchSetUp inTheStartingBlock; // asked for just before the start
        std::function<ReactionDiffusion (TendraAudioProcessor&)> expected;
    };

    auto seeded = [] (int seed)
    {
        ReactionDiffusion field;
        field.seed (seed);
        return field;
    };

    auto snapshotA = [] (TendraAudioProcessor& p)
    {
        ReactionDiffusion field;
        field.u = p.field.snapU[0];
        field.v = p.field.snapV[0];
        return field;
    };

    const Case cases[] = {
        { "the constructor's seed", {}, {}, [&] (TendraAudioProcessor&) { return seeded (1); } },
        { "the seed Reseed drew", [] (TendraAudioProcessor& p) { p.requestReseed(); }, {},
          [&] (TendraAudioProcessor& p) { return seeded (p.reseed.seed()); } },
        { "the seed a loaded state carries",
          [] (TendraAudioProcessor& p)
          {
              auto xml = StateHelpers::toXml (StateHelpers::save (p));
              xml->getChildByName ("seed")->setAttribute ("value", "-271828");
              StateHelpers::load (p, StateHelpers::toBlock (*xml));
          },
          {}, [&] (TendraAudioProcessor&) { return seeded (-271828); } },
        { "snapshot A", [] (TendraAudioProcessor& p) { evolveAndCapture (p, 3, 250, 0); }, {}, snapshotA },
        { "snapshot A, cleared", [] (TendraAudioProcessor& p) { evolveAndCapture (p, 3, 250, 0); p.snapshots.requestClear (0); }, {},
          [&] (TendraAudioProcessor&) { return seeded (1); } },
        { "a Reseed asked for in the starting block comes after the start", {},
          [] (TendraAudioProcessor& p) { p.reseed.raise (4711); }, [&] (TendraAudioProcessor&) { return seeded (4711); } },
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        auto& p = h.processor;
        TestTransport transport;
        p.setPlayHead (&transport);
        p.setParam (ParamId::restartOnPlay, 1.0f);
        p.setParam (ParamId::reactEnable, 1.0f);

        if (c.setUp)
            c.setUp (p);

        for (int block = 0; block < 150; ++block)
        {
            h.midi.clear();
            h.midi.addEvent (juce::MidiMessage::noteOn (1, 36 + block % 60, (juce::uint8) 100), 0);
            h.run (512, [] (int, int i) { return 0.5f * std::sin (0.05f * (float) i); });
        }

        if (c.inTheStartingBlock)
            c.inTheStartingBlock (p);

        transport.playing = true;
        h.midi.clear();
        h.run (64); // too short for a control tick

        const auto expected = c.expected (p);
        EXPECT_EQ (p.field.u, expected.u) << c.what;
        EXPECT_EQ (p.field.v, expected.v) << c.what;
        EXPECT_EQ (p.envLevelShared.load(), 0.0f) << c.what << ": the envelope starts from nothing";
        p.setPlayHead (nullptr);
    }
}

TEST (RestartOnPlay, TheSwitchIsSavedRestoredUndoableAndOffInOlderStates)
{
    using namespace StateHelpers;
    TendraAudioProcessor p;
    EXPECT_EQ (plain (p, ParamId::restartOnPlay), 0.0f);

    // The user switches it on: one step of the history.
    auto* restart = p.apvts.getParameter (ParamId::restartOnPlay);
    restart->beginChangeGesture();
    restart->setValueNotifyingHost (1.0f);
    restart->endChangeGesture();
    EXPECT_EQ (p.getHistory().undoName(), "Restart on Play");

    const auto saved = save (p);
    TendraAudioProcessor reopened;
    load (reopened, saved);
    EXPECT_EQ (plain (reopened, ParamId::restartOnPlay), 1.0f);

    ASSERT_TRUE (p.undo());
    EXPECT_EQ (plain (p, ParamId::restartOnPlay), 0.0f);
    ASSERT_TRUE (p.redo());
    EXPECT_EQ (plain (p, ParamId::restartOnPlay), 1.0f);

    // A state written before the switch existed loads with it off.
    auto xml = toXml (saved);
    xml->removeChildElement (xml->getChildByAttribute ("id", ParamId::restartOnPlay), true);
    load (reopened, toBlock (*xml));
    EXPECT_EQ (plain (reopened, ParamId::restartOnPlay), 0.0f);
}

// A roll draws a new seed; undoing it brings the patch's seed number back with the rest.
TEST (RestartOnPlay, UndoBringsBackTheSeedNumber)
{
    TendraAudioProcessor p;
    p.reseed.raise (1234);
    juce::Random random (3);

    {
        const PatchAction roll (p, "RANDOM");
        p.randomizePatch (false, false, false, false, random);
    }

    const int rolled = p.reseed.patchSeedNumber();
    EXPECT_NE (rolled, 1234);

    ASSERT_TRUE (p.undo());
    EXPECT_EQ (p.reseed.patchSeedNumber(), 1234);
    ASSERT_TRUE (p.redo());
    EXPECT_EQ (p.reseed.patchSeedNumber(), rolled);
}
