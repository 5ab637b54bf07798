#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Everything on the panel as data: one row per parameter control or caption (its kind,
    binding, text, place, colour, tooltip and page) and one per widget of the panel's own
    (a button, the field view, the meter: its place, title, text, tooltip and page). The
    rooms build their controls and widgets from these rows, the content places every one
    at its row's bounds, and the routing pages show and swap them by their rows' pages and
    sync switches. Every place derives from a region of WindowLayout; the effect strip's
    rows are placed by WindowLayout::placeModule. */
namespace ControlTable
{
    enum class Kind
    {
        knob,     // rotary knob without a text box
        slider,   // horizontal slider without a text box (the morph amount)
        stepper,  // increment/decrement buttons with an editable number (the MIDI channel)
        selector, // combo box holding the parameter's choices
        toggle,   // toggle button
        caption,  // small centred label under a control
        section,  // section title
        widget    // the panel's own widget, built by the room that acts through it; binds nothing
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
        juce::String id;               // parameter ID of a bound control; unique name of a label or widget
        juce::String title;            // a widget's accessible title (a bound control takes its parameter's name)
        juce::String text;             // a label's, a toggle's or a widget's text (a selector's: its placeholder)
        juce::Rectangle<int> bounds;   // on the 920 x 600 canvas
        juce::Colour colour;           // knob fill, label text or toggle tick; transparent: default look
        juce::String tooltip;
        int page = alwaysShown;
        juce::String syncId;           // when set, shown only while this switch is on (or off)
        bool shownWhenSynced = false;
        juce::Justification justification { 0 }; // text placement; 0: the kind's usual
        int module = -1;               // effect-strip module, 0 .. 4 from the left
        int source = -1;               // the modulation source whose row this control sits in (0..12)
    };

    /** Every parameter control and caption in construction order: frame, pages, then
        the effect strip. */
    const std::vector<Row>& rows();

    /** The panel's own widgets (Kind::widget): the header's buttons and selectors, the
        field view and its row, the tabs, the pages' own buttons and meter, the Volume bar. */
    const std::vector<Row>& widgets();

    /** The widget row with that ID; an empty row for an ID that names none. */
    const Row& widget (const juce::String& id);

    /** A source's row on its page: the union of the places of the controls and widgets
        that belong to it, as wide as the page area unless another row stands beside it
        (the MIDI page's columns). Hovering it outlines what the source moves. */
    struct SourceRow
    {
        int page;
        int source;
        juce::Rectangle<int> area;
    };

    const std::vector<SourceRow>& sourceRows();

    /** The SCAN page's rows, one a scan, from the top of the page area; the panel's
        draw and clear buttons sit in them too. */
    inline constexpr int scanRowPitch = 46;

    /** ID of the caption that belongs to the control bound to parameterId. */
    inline juce::String captionId (const juce::String& parameterId) { return parameterId + ".caption"; }
}
