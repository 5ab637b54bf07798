#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The panel's parameter controls and their captions as data: one row per control with
    its kind, binding, text, place, colour, tooltip and page. The content builds its
    controls, lays them out, switches pages and swaps synced controls by walking these
    rows; the effect strip's rows name their module and are placed by
    WindowLayout::layoutModule. Every place derives from a region of WindowLayout. */
namespace ControlTable
{
    enum class Kind
    {
        knob,     // rotary knob without a text box
        slider,   // horizontal slider without a text box (the morph amount)
        stepper,  // increment/decrement buttons with an editable number (the MIDI channel)
        selector, // combo box holding the parameter's choices
        toggle,   // toggle button
        caption,  // label styled by styleLabel
        section   // label styled by styleSection
    };

    /** The five pages of the tab bar, in tab order. */
    enum Page
    {
        probesPage,
        edgesPage,
        scanPage,
        envPage,
        midiPage,
        numPages,
        alwaysShown = -1 // the frame and the effect strip
    };

    struct Row
    {
        Kind kind;
        juce::String id;               // parameter ID of a bound control; unique name of a label
        juce::String text;             // a label's or a toggle's text
        juce::Rectangle<int> bounds;   // empty in the effect strip, where WindowLayout::layoutModule places
        juce::Colour colour;           // knob fill, label text or toggle tick; transparent: default look
        juce::String tooltip;
        int page = alwaysShown;
        juce::String syncId;           // when set, shown only while this switch is on (or off)
        bool shownWhenSynced = false;
        juce::Justification justification { 0 }; // text placement; 0: the kind's usual
        int module = -1;               // effect-strip module (index into modules())
        int source = -1;               // the modulation source whose row this control sits in (0..12)
    };

    /** Every row in construction order: frame, pages, then the effect strip. */
    const std::vector<Row>& rows();

    /** One module of the effect strip: its title, its share of the strip's width in
        sixteenths (0: what is left), and the control its title starts after, if any. */
    struct Module
    {
        juce::String title;
        int sixteenths;
        juce::String titleAfter;
    };

    const std::vector<Module>& modules();

    /** The SCAN page's rows, one a scan, from the top of the page area; the panel's
        draw and clear buttons sit in them too. */
    inline constexpr int scanRowPitch = 46;

    /** ID of the caption that belongs to the control bound to parameterId. */
    inline juce::String captionId (const juce::String& parameterId) { return parameterId + ".caption"; }
}
