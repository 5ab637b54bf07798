// MIDI learn on the audio thread: a control change the user taught a control moves its
// parameter as a host's automation does, at the top of the block (or chunk) it arrives
// in, and the first one heard while the editor listens is handed over to it.

#include "processor/PluginProcessor.h"

#include "state/ParameterLayout.h"

namespace
{
int itemsOf (const TendraParams::Definition& d)
{
    switch (d.kind)
    {
        case TendraParams::Kind::floating: return 0;
        case TendraParams::Kind::toggle:   return 2;
        case TendraParams::Kind::choice:   return d.choices.size();
        case TendraParams::Kind::integer:  return (int) (d.end - d.start) + 1;
    }

    return 0;
}
}

void TendraAudioProcessor::prepareControllerItems()
{
    const auto& all = TendraParams::definitions();

    for (size_t i = 0; i < controllerItems.size(); ++i)
    {
        jassert (itemsOf (all[i]) <= 255);
        controllerItems[i] = (std::uint8_t) itemsOf (all[i]);
    }
}

// Tendra's own control changes (the sources it sends while MIDI Out is on, both halves
// of a 14-bit pair) never move its own controls: a host that routes its output back
// into it would otherwise make the field turn the knobs.
void TendraAudioProcessor::followControllers (const juce::MidiBuffer& midi, int firstPosition, int endPosition) noexcept
{
    const bool sending = params.isOn (ParamIndex::midiOutEnable);
    MidiCcOutput::Settings sent;
    bool sentRead = false;

    for (auto it = midi.findNextSamplePosition (firstPosition); it != midi.cend(); ++it)
    {
        const auto event = *it;

        if (event.samplePosition >= endPosition)
            break;

        // Raw bytes: only complete control changes, on any channel.
        if (event.numBytes < 3 || (event.data[0] & 0xF0) != 0xB0 || event.data[1] > 127 || event.data[2] > 127)
            continue;

        const MidiController controller { (event.data[0] & 0x0F) + 1, event.data[1] };

        if (sending)
        {
            if (! std::exchange (sentRead, true))
                sent = ccOutputSettings();

            if (MidiCcOutput::sendsController (sent, controller.channel, controller.number))
                continue;
        }

        midiMappings.hear (controller);

        if (const int parameter = midiMappings.parameterAt (controller.address()); parameter >= 0)
            followController (parameter, event.data[2]);
    }
}

// A continuous parameter goes to value / 127 of its range, a switch or a choice of n
// items to item floor (value * n / 128): a switch is on from 64. The host is told, as
// it is of its own automation, only when the value changes.
void TendraAudioProcessor::followController (int parameterIndex, int value) noexcept
{
    auto& parameter = params.parameter (parameterIndex);
    const int items = controllerItems[(size_t) parameterIndex];
    float normalised = (float) value / 127.0f;

    if (items > 0)
        normalised = parameter.convertTo0to1 (parameter.getNormalisableRange().start + (float) (value * items / 128));

    if (parameter.getValue() != normalised)
        parameter.setValueNotifyingHost (normalised);
}

MidiCcOutput::Settings TendraAudioProcessor::ccOutputSettings() const noexcept
{
    MidiCcOutput::Settings settings;
    settings.highResolution = params.isOn (ParamIndex::midiOutHighRes);
    settings.channel = params.whole (ParamIndex::midiOutChan);

    for (int n = 0; n < MidiCcOutput::numSources; ++n)
    {
        settings.enabled[(size_t) n] = params.isOn (ParamIndex::midiSourceEnable (n));
        settings.controller[(size_t) n] = params.whole (ParamIndex::midiSourceCc (n));
    }

    return settings;
}
