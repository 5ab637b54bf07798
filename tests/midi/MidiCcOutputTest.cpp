/*
 * Checks the MIDI control-change stream that MidiCcOutput builds from the modulation sources. It
 * covers the byte layout, clamping of settings, sending only changed values in source order, and
 * the processor sending nothing while output is off. It also checks that 14-bit blocks allocate
 * nothing after the first and that sendsController predicts exactly the controllers that go out.
 * messagesIn flattens a buffer into byte lists. CcFixture keeps one output and its settings across
 * several send calls.
 */
#include <gtest/gtest.h>

#include "midi/MidiCcOutput.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"
#include "state/ParameterIds.h"

#include <vector>

namespace
{
using Bytes = std::vector<std::vector<int>>;

// Events come back in buffer order, and every one is expected at sample position 0.
Bytes messagesIn (const juce::MidiBuffer& buffer)
{
    Bytes out;
    for (const auto event : buffer)
    {
        EXPECT_EQ (event.samplePosition, 0);
        out.push_back (std::vector<int> (event.data, event.data + event.numBytes));
    }
    return out;
}

struct CcFixture : ::testing::Test
{
    Bytes send (float value, int source = 0)
    {
        // Zero-initialised, so only the chosen source carries a non-zero value on this call.
        std::array<float, MidiCcOutput::numSources> values {};
        values[(size_t) source] = value;
        juce::MidiBuffer out;
        output.send (out, values, settings);
        return messagesIn (out);
    }

    void enable (int source, int controller)
    {
        settings.enabled[(size_t) source] = true;
        settings.controller[(size_t) source] = controller;
    }

    // The output remembers what it last sent, since a repeated send goes out empty, so each
    // independent case starts with reset().
    MidiCcOutput output;
    MidiCcOutput::Settings settings;
};
}

TEST_F (CcFixture, MessageBytes)
{
    enable (0, 20);
    // 0xB0 is a control change on channel 1, because the status byte's low nibble is the channel
    // minus one.
    EXPECT_EQ (send (0.5f), (Bytes { { 0xB0, 20, 0x40 } })); // lround (63.5) = 64

    output.reset();
    settings.highResolution = true;
    // In 14-bit mode the MSB goes on controller 20 (0x14) and the LSB on 20 + 32 = 52 (0x34); 1.0
    // gives 16383, which splits into 0x7F and 0x7F.
    EXPECT_EQ (send (1.0f), (Bytes { { 0xB0, 0x14, 0x7F }, { 0xB0, 0x34, 0x7F } }));

    output.reset();
    settings.controller[0] = 100; // no LSB partner above 95
    EXPECT_EQ (send (1.0f), (Bytes { { 0xB0, 0x64, 0x7F } }));

    output.reset();
    settings.controller[0] = 95;
    settings.channel = 16;
    // Channel 16 gives status 0xBF; 4096 splits into MSB 32 on controller 95 and LSB 0 on its
    // partner 95 + 32 = 127.
    EXPECT_EQ (send (0.25f), (Bytes { { 0xBF, 95, 4096 >> 7 }, { 0xBF, 127, 4096 & 0x7F } })); // lround (4095.75)

    // Out-of-range settings are clamped, not passed on.
    output.reset();
    settings.highResolution = false;
    settings.channel = 40;
    settings.controller[0] = 300;
    // Channel 40 becomes 16, controller 300 becomes 127 and the value 2.0 becomes 127.
    EXPECT_EQ (send (2.0f), (Bytes { { 0xBF, 127, 127 } }));
    output.reset();
    settings.channel = -3;
    settings.controller[0] = -9;
    // Negative settings clamp to channel 1, controller 0 and value 0.
    EXPECT_EQ (send (-1.0f), (Bytes { { 0xB0, 0, 0 } }));
}

TEST_F (CcFixture, SendsOnlyChangesInSourceOrder)
{
    enable (0, 20);
    enable (12, 32);
    enable (5, 7);

    std::array<float, MidiCcOutput::numSources> values {};
    values[0] = 0.1f;
    values[5] = 0.2f;
    values[12] = 0.3f;
    juce::MidiBuffer out;
    output.send (out, values, settings);
    // Messages follow source index 0, 5, 12, not the order of enabling: 0.1·127 = 12.7 → 13,
    // 0.2·127 = 25.4 → 25, 0.3·127 = 38.1 → 38.
    EXPECT_EQ (messagesIn (out), (Bytes { { 0xB0, 20, 13 }, { 0xB0, 7, 25 }, { 0xB0, 32, 38 } }));

    out.clear();
    output.send (out, values, settings);
    EXPECT_TRUE (out.isEmpty());

    values[5] = 0.197f; // same 7-bit value
    values[12] = 0.4f;
    output.send (out, values, settings);
    // Source 5 gives 0.197·127 ≈ 25.0 → 25, unchanged, so only source 12 goes out: 0.4·127 = 50.8
    // → 51.
    EXPECT_EQ (messagesIn (out), (Bytes { { 0xB0, 32, 51 } }));

    // Switching resolution compares against values of the old one: all but zero go again.
    settings.highResolution = true;
    values[0] = 0.0f;
    out.clear();
    output.send (out, values, settings);
    EXPECT_EQ (messagesIn (out).size(), 6u); // three MSB/LSB pairs; source 0's 13 became 0
    out.clear();
    output.send (out, values, settings);
    EXPECT_TRUE (out.isEmpty());
}

TEST (MidiCcFromTheProcessor, SourcesLeaveOnlyWhenEnabledAndAgainAfterPrepare)
{
    ProcessorHarness h (48000.0, 512);
    auto& p = h.processor;

    h.run (512);
    EXPECT_TRUE (h.midi.isEmpty()); // output off

    p.setParam (ParamId::midiOutEnable, 1.0f);
    p.setParam (ParamId::midiSourceEnable (12), 1.0f);     // the envelope, on controller 32
    p.setParam (ParamId::midiOutChan, 3.0f);
    h.run (512);
    // Channel parameter 3 gives status 0xB2, and the resting envelope's 0 is sent because nothing
    // has gone out before.
    EXPECT_EQ (messagesIn (h.midi), (Bytes { { 0xB2, 32, 0 } }));

    h.midi.clear();
    h.run (512);
    EXPECT_TRUE (h.midi.isEmpty()); // unchanged

    // While bypassed the output keeps running.
    p.setParam (ParamId::bypass, 1.0f);
    // prepareToPlay clears what was last sent, so the unchanged 0 goes out again even while
    // bypassed.
    p.prepareToPlay (48000.0, 512);
    h.run (512);
    EXPECT_EQ (messagesIn (h.midi), (Bytes { { 0xB2, 32, 0 } }));
}

TEST (MidiCcFromTheProcessor, FourteenBitBlocksAllocateNothingAfterTheFirst)
{
    ProcessorHarness h (48000.0, 512);
    auto& p = h.processor;
    p.setParam (ParamId::midiOutEnable, 1.0f);
    p.setParam (ParamId::midiOutHighRes, 1.0f);
    p.setParam (ParamId::envRelease, 10.0f);
    for (int n = 0; n < 13; ++n)
    {
        p.setParam (ParamId::midiSourceEnable (n), 1.0f);
        p.setParam (ParamId::probeDepth (n % 4), 1.0f);
    }
    for (int n = 0; n < 4; ++n)
        p.setParam (ParamId::edgeConn (n), (float) (n + 1));

    p.setParam (ParamId::envSense, 8.0f);
    p.setParam (ParamId::envAttack, 1.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    auto runBlock = [&] (int block)
    {
        // A level that changes every block keeps the envelope moving, so at least its
        // pair goes out each time.
        buffer.clear();
        for (int i = 0; i < 512; ++i)
            buffer.setSample (0, i, 0.02f * (float) (1 + block % 5));
        h.midi.clear();
        p.processBlock (buffer, h.midi);
    };

    runBlock (0);
    // Thirteen enabled sources, each sent as an MSB and LSB pair, give 26 messages.
    EXPECT_EQ (messagesIn (h.midi).size(), 26u);

    for (int block = 1; block < 100; ++block)
    {
        AllocationCounter allocations;
        runBlock (block);
        // The count is read right after runBlock, before messagesIn allocates its vectors on the
        // next line.
        ASSERT_EQ (allocations.count(), 0u) << block;
        ASSERT_GE (messagesIn (h.midi).size(), 2u);
    }
}

// What the settings send, so that it can be told from what a user's controller sends:
// an enabled source's controller on the output channel, and its LSB partner in 14-bit
// mode (none above 95).
TEST_F (CcFixture, SendsControllerNamesExactlyWhatGoesOut)
{
    enable (0, 20);
    enable (5, 100);
    settings.channel = 3;

    struct Case { bool highRes; int channel, number; bool sent; };
    const Case cases[] {
        { false, 3, 20, true }, { false, 3, 100, true }, { false, 3, 52, false }, { false, 2, 20, false },
        { false, 3, 21, false }, { true, 3, 52, true }, { true, 3, 20, true }, { true, 3, 4, false },
        { true, 4, 52, false }, { true, 3, 127, false } /* 100 has no partner */,
    };

    for (const auto& c : cases)
    {
        settings.highResolution = c.highRes;
        // Controller 52 is claimed only in 14-bit mode, as the LSB of 20; 21 and channel 2 are
        // never claimed, and 100 has no partner, so 127 stays free.
        EXPECT_EQ (MidiCcOutput::sendsController (settings, c.channel, c.number), c.sent)
            << c.channel << "/" << c.number << (c.highRes ? " 14-bit" : "");
    }

    // Disabling source 0 frees both its MSB controller 20 and its LSB controller 52.
    settings.enabled[0] = false;
    settings.highResolution = true;
    EXPECT_FALSE (MidiCcOutput::sendsController (settings, 3, 20));
    EXPECT_FALSE (MidiCcOutput::sendsController (settings, 3, 52));

    settings.channel = 40; // clamped as the output clamps it
    EXPECT_TRUE (MidiCcOutput::sendsController (settings, 16, 100));
}
