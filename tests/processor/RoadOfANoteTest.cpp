#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

// A played note paints the field where its pitch and velocity say; the probe standing
// there reads the spot and moves its target; the probe's value leaves as a control
// change that a MIDI parser reads back as the right controller value.
TEST (RoadOfANote, NoteToFieldToProbeToSumToMidi)
{
    ProcessorHarness h (48000.0, 512);
    auto& p = h.processor;

    // Probe 3 stands at (0.4, 0.7), where note 60 at velocity 89 lands.
    p.setParam (ParamId::probeTarget (2), TendraMod::freqShift);
    p.setParam (ParamId::probeDepth (2), 1.0f);
    p.setParam (ParamId::midiOutEnable, 1.0f);
    p.setParam (ParamId::midiSourceEnable (2), 1.0f);     // "Probe 3" on controller 22
    p.setParam (ParamId::midiOutChan, 2.0f);

    h.runSeconds (0.25);
    const float before = p.modulation.modSum[12].load();
    EXPECT_LT (before, 0.05f);
    const auto fieldBefore = p.field.v;

    h.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 89), 100);
    h.run (512);

    EXPECT_EQ (p.injectCount.load(), 1);
    EXPECT_FLOAT_EQ (p.injectX.load(), 0.4f);
    EXPECT_FLOAT_EQ (p.injectY.load(), 89.0f / 127.0f);
    const size_t centre = (size_t) (67 * ReactionDiffusion::width + 51);
    EXPECT_GT (p.field.v[centre], fieldBefore[centre] + 0.3f);

    juce::MidiBuffer collected;
    for (int block = 0; block < 30; ++block)
    {
        h.midi.clear();
        h.run (512);
        collected.addEvents (h.midi, 0, -1, block * 512);
    }

    const float probe = p.modulation.probeValue[2].load();
    EXPECT_GT (probe, before + 0.3f);
    EXPECT_NEAR (p.modulation.modSum[12].load(), probe, 1e-6f);

    // The last control change on controller 22 carries the probe's current value.
    int lastValue = -1, messages = 0;
    for (const auto event : collected)
    {
        const auto message = event.getMessage();
        ASSERT_TRUE (message.isController());
        EXPECT_EQ (message.getChannel(), 2);
        EXPECT_EQ (message.getControllerNumber(), 22);
        lastValue = message.getControllerValue();
        ++messages;
    }
    EXPECT_GT (messages, 5);
    EXPECT_EQ (lastValue, (int) std::lround (probe * 127.0f));
}
