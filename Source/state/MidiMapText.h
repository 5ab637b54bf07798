#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "state/MidiMap.h"

/** The learned controllers as an element of a saved state and of the user's settings
    file: one child per parameter that follows a controller, in parameter order,
        <midiMappings><mapping param="filtCutoff" channel="1" cc="74"/>...</midiMappings>
    named by the parameter's identifier, so it keeps its meaning whatever the positions. */
namespace MidiMapText
{
    inline const juce::Identifier elementType { "midiMappings" };

    juce::ValueTree toTree (const MidiMap&);

    /** Reads an element written by toTree. An entry that is no "mapping", names no
        parameter, or whose channel (1..16) or cc (0..127) is not a plain whole number
        in range is skipped; of two entries for one parameter, or for one controller,
        the later one stands, as if they had been learned in that order. */
    MidiMap fromTree (const juce::ValueTree&);
}
