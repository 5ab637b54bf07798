#include <gtest/gtest.h>

#include "support/FullPatch.h"
#include "support/ProcessorHarness.h"
#include "support/StateHelpers.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"
#include "state/ParameterLayout.h"

#include <cmath>
#include <functional>
#include <vector>

// A control change the user taught a control moves that control's parameter on the
// audio thread, in the block it arrives in, exactly as a host's automation would; every
// other message, and Tendra's own control changes, do what they did before.

namespace
{
int indexOf (const juce::String& id)
{
    if (const int index = TendraParams::indexOf (id); index >= 0)
        return index;
    throw std::runtime_error ("no parameter " + id.toStdString());
}

/** What a host hears: every parameter change the processor tells it of. */
struct HostEar : juce::AudioProcessorListener
{
    explicit HostEar (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostEar() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { heard.push_back ({ index, value }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<float> valuesOf (int index) const
    {
        std::vector<float> values;
        for (const auto& [i, v] : heard)
            if (i == index)
                values.push_back (v);
        return values;
    }

    juce::AudioProcessor& processor;
    std::vector<std::pair<int, float>> heard;
};

juce::MidiMessage cc (int channel, int number, int value) { return juce::MidiMessage::controllerEvent (channel, number, value); }

float noise (int channel, int index)
{
    const auto hash = (juce::uint32) (index * 2654435761u + (juce::uint32) channel * 40503u);
    return 0.3f * std::sin (0.021f * (float) index) + 0.2f * ((float) (hash >> 8) / 16777216.0f - 0.5f);
}
}

// Each kind of parameter, swept by one controller from 0 to 127, one value a block: a
// continuous one at value / 127 of its range (the host told exactly that), a switch on
// from 64, a choice of n items (and a whole number of n values) at item
// floor (value * n / 128). The host is told of each change, once, and of nothing else.
TEST (MidiLearn, ALearnedControllerSweepsEachKindOfParameter)
{
    struct Case
    {
        juce::String id;
        std::function<float (int)> plainFor; // the plain value a controller value gives; none: continuous
    };

    const Case cases[] {
        { ParamId::filtCutoff, nullptr },
        { ParamId::morph, nullptr },
        { ParamId::filterEnable, [] (int v) { return v >= 64 ? 1.0f : 0.0f; } },
        { ParamId::probeTarget (0), [] (int v) { return (float) (v * 14 / 128); } }, // 14 targets
        { ParamId::delayDiv, [] (int v) { return (float) (v * 8 / 128); } },          // 8 divisions
        { ParamId::midiOutChan, [] (int v) { return (float) (1 + v * 16 / 128); } },   // 1..16
        { ParamId::midiSourceCc (3), [] (int v) { return (float) v; } },              // 0..127
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id.toStdString());
        ProcessorHarness h (48000.0, 256);
        auto& p = h.processor;
        const int index = indexOf (c.id);
        auto& parameter = *dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[index]);
        const auto valueAt = [&] (int v) { return c.plainFor ? parameter.convertTo0to1 (c.plainFor (v)) : (float) v / 127.0f; };

        parameter.setValueNotifyingHost (valueAt (127)); // so that the first value moves it
        p.midiMappings.bind (index, { 3, 74 });
        HostEar host (p);
        std::vector<float> expectedTold;

        for (int v = 0; v <= 127; ++v)
        {
            h.midi.clear();
            h.midi.addEvent (cc (3, 74, v), 100);
            h.run (256);

            // What automation of that value leaves, the parameter's own steps included.
            EXPECT_EQ (StateHelpers::plain (p, c.id), parameter.convertFrom0to1 (valueAt (v))) << v;

            if (v == 0 || valueAt (v) != valueAt (v - 1))
                expectedTold.push_back (valueAt (v));
        }

        EXPECT_EQ (host.valuesOf (index), expectedTold);
        EXPECT_EQ (host.heard.size(), expectedTold.size()) << "the host was told of other parameters";
        EXPECT_GE (expectedTold.size(), c.plainFor ? 2u : 128u);
    }
}

// A controller moves its parameter exactly as the host's automation does when it sets
// the same value before the block: the ramps, glides and fades of the smoothing rules
// apply alike, sample for sample. In a block longer than the prepared size it moves
// the parameter in the chunk it falls in, as in prepared-size blocks.
TEST (MidiLearn, AControllerSoundsExactlyLikeAutomationOfTheSameBlock)
{
    constexpr int prepared = 256;
    constexpr int blocks = 18;
    const char* ids[] { ParamId::filtCutoff, ParamId::mix, ParamId::grainEnable, ParamId::delayDiv };
    const int items[] { 0, 0, 2, 8 };

    struct Move
    {
        int block, control, value;
    };

    const Move moves[] { { 3, 0, 10 }, { 5, 1, 20 }, { 5, 2, 0 }, { 8, 0, 127 }, { 9, 3, 100 }, { 9, 1, 127 }, { 12, 2, 90 } };

    enum class Way { none, automation, controller, controllerInLongBlocks };

    auto play = [&] (Way way)
    {
        ProcessorHarness h (48000.0, prepared);
        auto& p = h.processor;
        FullPatch::enableEveryStage (p);
        p.setParam (ParamId::delaySync, 1.0f);
        p.setParam (ParamId::delayMix, 0.5f);

        for (int k = 0; k < (int) std::size (ids); ++k)
            p.midiMappings.bind (indexOf (ids[k]), { 1, 70 + k });

        std::vector<float> out;
        const int step = way == Way::controllerInLongBlocks ? 3 : 1;

        for (int first = 0; first < blocks; first += step)
        {
            h.midi.clear();

            for (const auto& m : moves)
            {
                if (m.block < first || m.block >= first + step || way == Way::none)
                    continue;

                if (way == Way::automation)
                {
                    auto& parameter = *dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[indexOf (ids[m.control])]);
                    const int n = items[m.control];
                    parameter.setValueNotifyingHost (n == 0 ? (float) m.value / 127.0f : parameter.convertTo0to1 ((float) (m.value * n / 128)));
                }
                else
                {
                    h.midi.addEvent (cc (1, 70 + m.control, m.value), (m.block - first) * prepared + 100);
                }
            }

            const int start = first * prepared;
            const auto& buffer = h.run (step * prepared, [start] (int ch, int i) { return noise (ch, start + i); });

            for (int i = 0; i < buffer.getNumSamples(); ++i)
                out.push_back (buffer.getSample (0, i) + 3.0f * buffer.getSample (1, i));
        }

        return out;
    };

    const auto automated = play (Way::automation);
    const auto controlled = play (Way::controller);
    const auto controlledLong = play (Way::controllerInLongBlocks);

    ASSERT_EQ (controlled.size(), automated.size());
    ASSERT_EQ (controlledLong.size(), automated.size());

    for (size_t i = 0; i < automated.size(); ++i)
    {
        ASSERT_EQ (controlled[i], automated[i]) << "sample " << i;
        ASSERT_EQ (controlledLong[i], automated[i]) << "sample " << i << " in long blocks";
    }

    EXPECT_NE (play (Way::none), automated) << "the moves changed nothing audible";
}

// With controllers learned, everything no mapping holds is what it was before there were
// mappings: notes paint the field bit for bit as they do alone, the control changes sent
// out are the same bytes, the audio is the same samples, and nothing incoming is passed
// on. The stream carries notes, controllers on the learned numbers but other channels,
// unlearned ones, pitch bend, pressure, program changes and system exclusive messages.
TEST (MidiLearn, WhatNoMappingHoldsChangesNothing)
{
    struct Run
    {
        std::vector<float> audio;
        std::vector<std::vector<juce::uint8>> midiOut;
        std::vector<float> fieldV;
        int injections = 0;
        float injectX = 0, injectY = 0;
    };

    auto play = [] (bool learned, bool everything)
    {
        ProcessorHarness h (48000.0, 512);
        auto& p = h.processor;
        FullPatch::everything (p); // notes paint, all thirteen sources leave as 14-bit pairs

        if (learned)
        {
            p.midiMappings.bind (indexOf (ParamId::filtCutoff), { 5, 7 });
            p.midiMappings.bind (indexOf (ParamId::reactAmount), { 16, 1 });
            p.midiMappings.bind (indexOf (ParamId::reactEnable), { 1, 64 });
        }

        Run run;
        const juce::uint8 sysex[] { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };

        for (int b = 0; b < 40; ++b)
        {
            h.midi.clear();
            h.midi.addEvent (juce::MidiMessage::noteOn (1 + b % 16, 36 + (b * 7) % 60, (juce::uint8) (20 + b * 3)), (b * 37) % 512);

            if (everything)
            {
                h.midi.addEvent (cc (4, 7, b * 3), 10);          // the learned number, another channel
                h.midi.addEvent (cc (5, 8, 127 - b), 20);        // another number
                h.midi.addEvent (cc (15, 1, b), 30);
                h.midi.addEvent (cc (2, 64, 127), 40);
                h.midi.addEvent (juce::MidiMessage::pitchWheel (5, 100 * b), 50);
                h.midi.addEvent (juce::MidiMessage::channelPressureChange (5, b), 60);
                h.midi.addEvent (juce::MidiMessage::aftertouchChange (5, 60, b), 70);
                h.midi.addEvent (juce::MidiMessage::programChange (5, b), 80);
                h.midi.addEvent (sysex, (int) sizeof (sysex), 90);
                const juce::uint8 cutShort[] { 0xB4, 7 }; // a control change without its value
                h.midi.addEvent (cutShort, 2, 100);
                h.midi.addEvent (juce::MidiMessage::noteOff (1, 40), 110);
            }

            const auto& buffer = h.run (512, [b] (int ch, int i) { return noise (ch, b * 512 + i); });
            for (int i = 0; i < 512; ++i)
                run.audio.push_back (buffer.getSample (0, i) + 3.0f * buffer.getSample (1, i));
            for (const auto event : h.midi)
                run.midiOut.push_back (std::vector<juce::uint8> (event.data, event.data + event.numBytes));
        }

        run.fieldV = p.field.v;
        run.injections = p.injectCount.load();
        run.injectX = p.injectX.load();
        run.injectY = p.injectY.load();
        return run;
    };

    const auto notesAlone = play (false, false);
    const auto learned = play (true, true);
    const auto unlearned = play (false, true);

    for (const auto* r : { &learned, &unlearned })
    {
        EXPECT_EQ (r->injections, 40);
        EXPECT_EQ (r->injections, notesAlone.injections);
        EXPECT_EQ (r->injectX, notesAlone.injectX);
        EXPECT_EQ (r->injectY, notesAlone.injectY);
        EXPECT_TRUE (r->fieldV == notesAlone.fieldV) << "the notes painted another field";
        EXPECT_TRUE (r->audio == notesAlone.audio) << "other audio";
        EXPECT_EQ (r->midiOut, notesAlone.midiOut);
    }

    EXPECT_GT (notesAlone.midiOut.size(), 50u);
    for (const auto& bytes : learned.midiOut)
        EXPECT_EQ (bytes[0], 0xB0) << "something incoming was passed on"; // only the sources, on channel 1
}

// Tendra's own control changes never move its own controls, even when a host routes its
// output straight back into it: while MIDI Out is on, the controllers its enabled
// sources send on its channel (both halves of a 14-bit pair) are neither followed nor
// learned. The same numbers on another channel, or with MIDI Out off, are.
TEST (MidiLearn, TendraNeverFollowsItsOwnControlChanges)
{
    ProcessorHarness h (48000.0, 512);
    auto& p = h.processor;
    FullPatch::routeEverySource (p);
    FullPatch::enableMidi (p); // sources 0..12 on controllers 20..32 and 52..64, channel 1, 14-bit
    p.setParam (ParamId::midiOutChan, 1.0f);

    const int cutoff = indexOf (ParamId::filtCutoff), morph = indexOf (ParamId::morph), width = indexOf (ParamId::stereoWidth);
    p.midiMappings.bind (cutoff, { 1, 20 }); // the first probe's MSB
    p.midiMappings.bind (morph, { 1, 52 });  // its LSB
    p.midiMappings.bind (width, { 2, 20 });  // the same number on another channel
    const float cutoffBefore = StateHelpers::plain (p, ParamId::filtCutoff);
    const float morphBefore = StateHelpers::plain (p, ParamId::morph);

    // The output goes straight back in, block after block.
    juce::MidiBuffer loop;
    int sent = 0;
    p.midiMappings.listen();

    for (int b = 0; b < 60; ++b)
    {
        h.midi.swapWith (loop);
        h.run (512, [b] (int ch, int i) { return noise (ch, b * 512 + i); });
        sent += h.midi.getNumEvents();
        loop.clear();
        loop.addEvents (h.midi, 0, -1, 0);
    }

    EXPECT_GT (sent, 100);
    EXPECT_EQ (StateHelpers::plain (p, ParamId::filtCutoff), cutoffBefore);
    EXPECT_EQ (StateHelpers::plain (p, ParamId::morph), morphBefore);
    EXPECT_TRUE (p.midiMappings.isListening()) << "learned one of its own controllers";

    h.midi.clear();
    h.midi.addEvent (cc (2, 20, 127), 0);
    h.run (512);
    EXPECT_EQ (StateHelpers::plain (p, ParamId::stereoWidth), 2.0f);
    EXPECT_EQ (p.midiMappings.takeHeard(), (MidiController { 2, 20 }));

    // A source switched off sends nothing, so its controller is the user's again.
    p.setParam (ParamId::midiSourceEnable (0), 0.0f);
    h.midi.clear();
    h.midi.addEvent (cc (1, 20, 0), 0);
    h.midi.addEvent (cc (1, 52, 127), 0);
    h.run (512);
    EXPECT_EQ (StateHelpers::plain (p, ParamId::filtCutoff), 20.0f);
    EXPECT_EQ (StateHelpers::plain (p, ParamId::morph), 1.0f);

    // And with MIDI Out off, all of them are.
    p.setParam (ParamId::midiOutEnable, 0.0f);
    p.midiMappings.bind (cutoff, { 1, 21 });
    h.midi.clear();
    h.midi.addEvent (cc (1, 21, 127), 0);
    h.run (512);
    EXPECT_EQ (StateHelpers::plain (p, ParamId::filtCutoff), 20000.0f);
}

// Learning: the audio thread hands the first controller it hears after the editor asks
// over once, whatever else the block holds; nothing is handed over while nobody listens
// or after listening stopped.
TEST (MidiLearn, LearningTakesTheFirstControllerHeardOnce)
{
    ProcessorHarness h (48000.0, 512);
    auto& p = h.processor;
    auto block = [&h] (std::initializer_list<juce::MidiMessage> messages)
    {
        h.midi.clear();
        int at = 0;
        for (const auto& m : messages)
            h.midi.addEvent (m, at += 10);
        h.run (512);
    };

    block ({ cc (3, 10, 5) });
    EXPECT_FALSE (p.midiMappings.takeHeard().has_value()) << "heard while nobody listened";

    p.midiMappings.listen();
    block ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), juce::MidiMessage::pitchWheel (2, 3) });
    EXPECT_TRUE (p.midiMappings.isListening());
    EXPECT_FALSE (p.midiMappings.takeHeard().has_value());

    block ({ cc (9, 74, 0), cc (4, 11, 64) });
    EXPECT_FALSE (p.midiMappings.isListening());
    EXPECT_EQ (p.midiMappings.takeHeard(), (MidiController { 9, 74 }));
    EXPECT_FALSE (p.midiMappings.takeHeard().has_value()) << "handed over twice";

    block ({ cc (4, 11, 64) });
    EXPECT_FALSE (p.midiMappings.takeHeard().has_value());

    p.midiMappings.listen();
    p.midiMappings.stopListening();
    block ({ cc (4, 11, 64) });
    EXPECT_FALSE (p.midiMappings.takeHeard().has_value()) << "heard after listening stopped";

    p.midiMappings.listen();
    block ({ cc (16, 127, 127) });
    p.midiMappings.stopListening(); // a controller heard but not taken is dropped
    EXPECT_FALSE (p.midiMappings.takeHeard().has_value());
}
