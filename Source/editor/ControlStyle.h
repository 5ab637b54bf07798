#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/ControlTable.h"

/** How the panel's controls look: knobs, the morph slider, the channel box, selectors,
    switches, captions, section titles and action buttons, in the theme's colours. Each
    function styles a control and takes its ID, title, text and tooltip from its row;
    none adds it anywhere. */
namespace ControlStyle
{
    /** A parameter's knob, the morph slider or the MIDI channel box, by the row's kind. */
    void slider (juce::Slider&, const ControlTable::Row&);

    void selector (juce::ComboBox&);

    /** A switch: the row's tick colour and its text, if any. */
    void toggle (juce::ToggleButton&, const ControlTable::Row&);

    /** A caption (small, bold, centred) or a section title, by the row's kind. */
    void label (juce::Label&, const ControlTable::Row&);

    /** A widget row's ID, title and tooltip on its widget. */
    void widget (juce::Component&, const ControlTable::Row&);

    /** A button that acts: the row's text on a face of its own colour. */
    void actionButton (juce::TextButton&, const ControlTable::Row&, juce::Colour face, juce::Colour text);

    /** The header's and the field row's selectors: the row's placeholder until an item
        is picked. */
    void placeholderSelector (juce::ComboBox&, const ControlTable::Row&);
}
