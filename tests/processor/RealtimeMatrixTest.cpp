#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "support/FullPatch.h"
#include "support/ProcessorHarness.h"
#include "support/StateHelpers.h"
#include "support/TestTransport.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

#include <chrono>
#include <cmath>
#include <future>

// The audio thread never allocates, never frees and never waits, whatever the host and
// the user do between blocks. Every condition below is one run: a full patch at one
// rate, layout and block size, with snapshots captured, the morph switched on, a preset
// applied, a state loaded, a patch rolled and a re-seed asked for between blocks, while
// the host's transport stops and starts with "Restart on Play" on, and every block is
// full of control changes, most of them moving a learned control of every kind while
// the editor listens for one to learn.

namespace
{
struct Condition
{
    double rate;
    int channels;
    int preparedSize;
    int blockSize;
};

std::string describe (const Condition& c)
{
    return std::to_string ((int) c.rate) + " Hz, " + std::to_string (c.channels) + " ch, prepared "
           + std::to_string (c.preparedSize) + ", blocks of " + std::to_string (c.blockSize);
}

// What the message thread (or the host's state thread) does at a given point of a run.
void actBetweenBlocks (TendraAudioProcessor& p, int step, juce::MemoryBlock& saved, juce::Random& random)
{
    switch (step)
    {
        case 1: p.snapshots.requestCapture (0); break;
        case 2: p.snapshots.requestCapture (1); p.setParam (ParamId::morphEnable, 1.0f); p.setParam (ParamId::probeTarget (3), TendraMod::morph); break;
        case 3: saved = StateHelpers::save (p); break;
        case 4: p.applyPreset (3); FullPatch::enableMidi (p); break;
        case 5: StateHelpers::load (p, saved); break;
        case 6: p.snapshots.requestClear (0); p.setParam (ParamId::morphEnable, 0.0f); break;
        case 7: p.randomizePatch (false, false, false, false, random); FullPatch::enableMidi (p); break;
        case 8: p.requestReseed(); p.setParam (ParamId::bypass, 1.0f); p.midiMappings.listen(); break;
        case 9: p.setParam (ParamId::bypass, 0.0f); break;
        default: break;
    }
}
}

TEST (RealtimeMatrix, NoBlockAfterTheFirstAllocatesOrFrees)
{
    std::vector<Condition> conditions;

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const int channels : { 1, 2 })
        {
            for (const int size : { 1, 64, 512, 4096 })
                conditions.push_back ({ rate, channels, size, size });

            conditions.push_back ({ rate, channels, 512, 9 * 512 + 13 }); // longer than prepared
        }

    for (const auto& c : conditions)
    {
        SCOPED_TRACE (describe (c));
        ProcessorHarness h (c.rate, c.preparedSize, c.channels);
        auto& p = h.processor;
        FullPatch::everything (p);
        p.setParam (ParamId::reactAudio, 1.0f); // the input's onsets paint too
        p.setParam (ParamId::rain, 1.0f);
        p.setParam (ParamId::restartOnPlay, 1.0f);
        TestTransport transport;
        transport.sampleRate = c.rate;
        p.setPlayHead (&transport);

        juce::AudioBuffer<float> buffer (c.channels, c.blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (4096); // hosts reuse a MIDI buffer with room
        juce::Random random (7);
        juce::MemoryBlock saved;

        // A continuous parameter, a switch, a choice and a whole number learned on
        // channels 2 and 3 (channel 1 carries the field's own control changes).
        const int learned[] { ParamIndex::filtCutoff, ParamIndex::grainEnable, ParamIndex::probeTarget (1), ParamIndex::delayDiv,
                              ParamIndex::stereoWidth, ParamIndex::midiSourceCc (12) };
        for (int k = 0; k < (int) std::size (learned); ++k)
            p.midiMappings.bind (learned[k], { 2 + k % 2, 70 + k });
        p.midiMappings.listen();

        const int totalBlocks = juce::jmax (20, (int) (1.2 * c.rate) / c.blockSize);
        const int notesEvery = juce::jmax (1, (int) (0.05 * c.rate) / c.blockSize);
        size_t allocatingBlocks = 0;
        int firstAllocating = -1;
        bool finite = true;

        for (int block = 0; block < totalBlocks; ++block)
        {
            // Ten steps spread over the run; each happens between two blocks.
            if (block > 0 && (block * 10) / totalBlocks != ((block - 1) * 10) / totalBlocks)
            {
                actBetweenBlocks (p, (block * 10) / totalBlocks, saved, random);
                p.setParam (ParamId::restartOnPlay, 1.0f); // a preset sets it back to off
            }

            // Playing and stopping in turns, seven times a run, starting stopped.
            transport.playing = (block * 14 / totalBlocks) % 2 == 1;
            transport.position += c.blockSize;

            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < c.blockSize; ++i)
                    buffer.setSample (ch, i, random.nextFloat() * 0.6f - 0.3f);

            // A hand paints while the blocks run.
            for (int spot = 0; spot < 3; ++spot)
                p.paintedSpots.push (random.nextFloat(), random.nextFloat());

            midi.clear();
            if (block % notesEvery == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 36 + block % 60, (juce::uint8) 100), c.blockSize / 2);

            for (int k = 0; k < 96; ++k)
                midi.addEvent (juce::MidiMessage::controllerEvent (2 + k % 3, 70 + k % 8, (block * 5 + k) % 128), (k * 13) % c.blockSize);

            std::size_t count = 0;
            {
                AllocationCounter allocations;
                p.processBlock (buffer, midi);
                count = allocations.count();
            }

            if (block > 0 && count > 0 && allocatingBlocks++ == 0)
                firstAllocating = block;

            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < c.blockSize; ++i)
                    finite = finite && std::isfinite (buffer.getSample (ch, i));
        }

        EXPECT_EQ (allocatingBlocks, 0u) << "first at block " << firstAllocating << " of " << totalBlocks;
        EXPECT_TRUE (finite);
        EXPECT_GT (p.getTickCount(), 60u);
        EXPECT_GT (p.injectCount.load(), 10);
        EXPECT_TRUE (p.field.hasSnap[1].load()); // the capture and the loaded snapshots arrived
        EXPECT_EQ (p.getRestartCount(), 7u);
        EXPECT_EQ (p.midiMappings.get().size(), 6); // through presets, rolls and the state load
        EXPECT_TRUE (p.midiMappings.takeHeard().has_value());
        EXPECT_NE (p.getParameters()[ParamIndex::midiSourceCc (12)]->getValue(),
                   p.getParameters()[ParamIndex::midiSourceCc (12)]->getDefaultValue()); // a learned control moved
        p.setPlayHead (nullptr);
    }
}

// The two locks the audio thread touches are only ever tried: with both held elsewhere,
// a block still finishes, the snapshot requests wait, and the next free block takes them.
TEST (RealtimeMatrix, ABlockNeverWaitsForALock)
{
    ProcessorHarness h (48000.0, 512);
    auto& p = h.processor;
    FullPatch::everything (p);
    h.run (512);

    p.snapshots.requestCapture (0);

    {
        const auto display = p.fieldDisplay.hold();
        const auto snapshots = p.snapshots.hold();
        const auto ticksBefore = p.getTickCount();

        auto block = std::async (std::launch::async, [&h] { h.run (2048); });
        ASSERT_EQ (block.wait_for (std::chrono::seconds (10)), std::future_status::ready) << "the block waited for a lock";

        EXPECT_GT (p.getTickCount(), ticksBefore); // ticks ran, only the display copy was skipped
        EXPECT_TRUE (p.snapshots.isCaptureRequested (0));
        EXPECT_FALSE (p.field.hasSnap[0].load());
    }

    h.run (512);
    EXPECT_FALSE (p.snapshots.isCaptureRequested (0));
    EXPECT_TRUE (p.field.hasSnap[0].load());
}
