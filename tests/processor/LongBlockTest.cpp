/*
 * Compares the processor fed one continuous signal and note stream in blocks of the prepared size
 * against the same stream in blocks longer than that size, sample for sample and byte for byte, at
 * three dry/wet mixes. A harness prepared at 256 samples runs a full patch with every stage, MIDI
 * out, both probes and the input envelope routed. play records both channels and every outgoing
 * MIDI event at its absolute position. Two further tests check that mix 0 leaves a long block
 * unchanged and that long blocks allocate no memory.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "support/FullPatch.h"
#include "support/ProcessorHarness.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

#include <cmath>
#include <vector>

namespace
{
constexpr int preparedSize = 256;
constexpr int rounds = 12;

struct Recording
{
    std::vector<std::vector<float>> audio { 2 };
    std::vector<std::pair<int, std::vector<juce::uint8>>> midiOut; // absolute position, bytes
};

float input (int channel, int index)
{
    // A tone plus a deterministic hiss, different per channel.
    const auto hash = (juce::uint32) (index * 2654435761u + (juce::uint32) channel * 40503u);
    // The top 24 bits of the hash divided by 2^24 give a value in [0, 1), so before its 0.1 scale
    // the hiss lies in [-0.5, 0.5).
    const float hiss = (float) (hash >> 8) / 16777216.0f - 0.5f;
    return 0.3f * std::sin (0.031f * (float) index * (1.0f + 0.2f * (float) channel)) + 0.1f * hiss;
}

// Notes fall at 700, 2231, 3762 and on every 1531 samples, whatever way the stream is split into
// blocks.
bool noteAt (int index) { return index % 1531 == 700; }

void setUpPatch (TendraAudioProcessor& p, float mix)
{
    FullPatch::enableEveryStage (p);
    FullPatch::enableMidi (p);
    p.setParam (ParamId::flow, 1.0f);
    p.setParam (ParamId::probeTarget (0), TendraMod::filterCutoff);
    p.setParam (ParamId::probeDepth (0), 0.6f);
    p.setParam (ParamId::probeTarget (1), TendraMod::freqShift);
    p.setParam (ParamId::probeDepth (1), 0.5f);
    p.setParam (ParamId::envTarget, TendraMod::grainMix);
    p.setParam (ParamId::envDepth, 0.8f);
    p.setParam (ParamId::shiftHz, 40.0f);
    p.setParam (ParamId::mix, mix);
}

// Feeds the same signal and notes in blocks of the given sizes, repeated, and records
// what comes out.
Recording play (const std::vector<int>& blockSizes, float mix)
{
    ProcessorHarness h (48000.0, preparedSize);
    setUpPatch (h.processor, mix);
    Recording out;
    // start carries on across blocks and rounds, so the input, the note positions and the recorded
    // MIDI positions all count from the start of one stream.
    int start = 0;

    for (int round = 0; round < rounds; ++round)
    {
        for (const int size : blockSizes)
        {
            h.midi.clear();

            for (int i = 0; i < size; ++i)
                if (noteAt (start + i))
                    h.midi.addEvent (juce::MidiMessage::noteOn (1, 30 + (start + i) % 70, (juce::uint8) 100), i);

            const auto& buffer = h.run (size, [start] (int ch, int i) { return input (ch, start + i); });

            for (int ch = 0; ch < 2; ++ch)
                out.audio[(size_t) ch].insert (out.audio[(size_t) ch].end(), buffer.getReadPointer (ch),
                                               buffer.getReadPointer (ch) + size);

            // After run, h.midi holds what the processor sent out. Adding start to each position
            // lets the two block layouts be compared directly.
            for (const auto event : h.midi)
                out.midiOut.push_back ({ start + event.samplePosition,
                                         std::vector<juce::uint8> (event.data, event.data + event.numBytes) });

            start += size;
        }
    }

    return out;
}
}

// A block longer than the prepared size sounds, and sends, exactly what the same input
// in prepared-size blocks does: notes land in the chunk they fall in, every control
// change keeps its place, and the dry/wet mix covers the whole block.
TEST (LongBlock, SoundsAndSendsLikePreparedSizeBlocks)
{
    // Each round is 2085 samples in both layouts. Every long-block edge (256, 768, 2085) is also
    // an edge of the prepared layout, so a long block cut into 256-sample chunks from its start
    // lines up with the prepared blocks, including the 37-sample tail.
    const std::vector<int> longBlocks { preparedSize, 2 * preparedSize, 5 * preparedSize + 37 };
    const std::vector<int> preparedBlocks { preparedSize, preparedSize, preparedSize, preparedSize, preparedSize,
                                            preparedSize, preparedSize, preparedSize, 37 };

    for (const float mix : { 0.0f, 0.5f, 1.0f })
    {
        SCOPED_TRACE ("mix " + std::to_string (mix));
        const auto expected = play (preparedBlocks, mix);
        const auto actual = play (longBlocks, mix);

        ASSERT_EQ (actual.audio[0].size(), expected.audio[0].size());

        for (size_t ch = 0; ch < 2; ++ch)
            for (size_t i = 0; i < expected.audio[ch].size(); ++i)
                ASSERT_EQ (actual.audio[ch][i], expected.audio[ch][i]) << "channel " << ch << ", sample " << i;

        EXPECT_GT (expected.midiOut.size(), 50u); // 14-bit pairs from every source
        EXPECT_EQ (actual.midiOut, expected.midiOut);
    }
}

TEST (LongBlock, MixZeroLeavesTheWholeLongBlockDry)
{
    ProcessorHarness h (48000.0, preparedSize);
    setUpPatch (h.processor, 0.0f);
    // The harness hands input block-relative indices, which start at 0 for this single block, so
    // the dry signal to expect is input (ch, i).
    const auto& out = h.run (5 * preparedSize + 37, input);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < out.getNumSamples(); ++i)
            ASSERT_FLOAT_EQ (out.getSample (ch, i), input (ch, i)) << "channel " << ch << ", sample " << i;
}

TEST (LongBlock, LongBlocksAllocateNothing)
{
    ProcessorHarness h (48000.0, preparedSize);
    setUpPatch (h.processor, 0.5f);
    // One long block runs before anything is counted, so every counted block comes after the
    // processor has already handled a block of this length once.
    h.run (8 * preparedSize, input);

    juce::AudioBuffer<float> buffer (2, 8 * preparedSize + 11);
    juce::MidiBuffer midi;
    // Space is reserved up front so that the MIDI processBlock writes into this buffer need not
    // grow it.
    midi.ensureSize (4096);

    for (int block = 0; block < 40; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, input (ch, block * 1000 + i));

        midi.clear();
        for (int n = 0; n < 8; ++n)
            midi.addEvent (juce::MidiMessage::noteOn (1, 40 + n, (juce::uint8) 90), n * 300);

        // The counter is created after the audio and note events are filled in, so only
        // allocations during processBlock count.
        AllocationCounter allocations;
        h.processor.processBlock (buffer, midi);
        ASSERT_EQ (allocations.count(), 0u) << "block " << block;
    }
}
