#include <gtest/gtest.h>

#include "support/FullPatch.h"
#include "support/ProcessorHarness.h"
#include "state/ParameterIds.h"

#include <cmath>
#include <vector>

// The host's bypass (the VST3 wrapper's "Bypass", the LV2 "enabled" port) calls
// processBlockBypassed. It must behave exactly like Tendra's own Bypass parameter.

namespace
{
constexpr int preparedSize = 256;

float input (int ch, int i)
{
    const auto hash = (juce::uint32) (i * 2654435761u + (juce::uint32) ch * 97u);
    return 0.4f * std::sin (0.02f * (float) i) + 0.3f * ((float) (hash >> 8) / 16777216.0f - 0.5f);
}

struct Run
{
    std::vector<float> audio;
    std::vector<std::vector<juce::uint8>> midiOut;
    std::vector<float> field;
    int injections = 0;
    float envelope = 0.0f;
};

// Plays the same audio and notes, in blocks up to twice the prepared size, either with
// the Bypass parameter on or through the host's bypass.
Run play (bool hostBypass)
{
    ProcessorHarness h (48000.0, preparedSize);
    auto& p = h.processor;
    FullPatch::everything (p);

    if (! hostBypass)
        p.setParam (ParamId::bypass, 1.0f);

    Run run;
    int start = 0;

    for (const int size : { 256, 512, 100, 256, 512, 37, 256, 512, 256, 512, 256, 512 })
    {
        h.buffer.setSize (2, size, false, false, true);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < size; ++i)
                h.buffer.setSample (ch, i, input (ch, start + i));

        h.midi.clear();
        h.midi.addEvent (juce::MidiMessage::noteOn (1, 40 + start % 40, (juce::uint8) 110), size / 3);
        h.midi.addEvent (juce::MidiMessage::noteOff (1, 40 + start % 40), size / 2);

        if (hostBypass)
            p.processBlockBypassed (h.buffer, h.midi);
        else
            p.processBlock (h.buffer, h.midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < size; ++i)
                run.audio.push_back (h.buffer.getSample (ch, i));

        for (const auto event : h.midi)
            run.midiOut.emplace_back (event.data, event.data + event.numBytes);

        start += size;
    }

    run.field = p.field.v;
    run.injections = p.injectCount.load();
    run.envelope = p.envLevelShared.load();
    return run;
}
}

TEST (HostBypass, RunsTheSameFrameAsTheBypassParameter)
{
    const auto ownBypass = play (false);
    const auto hostBypass = play (true);

    EXPECT_EQ (hostBypass.audio, ownBypass.audio);
    EXPECT_EQ (hostBypass.midiOut, ownBypass.midiOut);
    EXPECT_EQ (hostBypass.field, ownBypass.field);
    EXPECT_EQ (hostBypass.injections, ownBypass.injections);
    EXPECT_EQ (hostBypass.envelope, ownBypass.envelope);
}

TEST (HostBypass, AudioPassesUnchangedWhileTheFieldAndControlChangesRun)
{
    const auto run = play (true);

    // Input is reproduced exactly, block by block.
    size_t at = 0;
    int start = 0;
    for (const int size : { 256, 512, 100, 256, 512, 37, 256, 512, 256, 512, 256, 512 })
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < size; ++i)
                ASSERT_EQ (run.audio[at++], input (ch, start + i)) << "block at " << start;
        start += size;
    }

    // Every note was painted into the field, none left as MIDI; only control changes did.
    EXPECT_EQ (run.injections, 12);
    EXPECT_GT (run.envelope, 0.1f);
    ASSERT_FALSE (run.midiOut.empty());
    for (const auto& bytes : run.midiOut)
        EXPECT_EQ (bytes[0] & 0xF0, 0xB0);

    ProcessorHarness fresh;
    EXPECT_NE (run.field, fresh.processor.field.v);
}
