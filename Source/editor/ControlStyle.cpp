/*
 * Sets the look of each kind of panel control from its table row: sliders by kind, selectors,
 * switches, labels, widgets, action buttons and placeholder selectors. Colours come from the
 * theme, and labels have their text colour adjusted for contrast against what lies behind them.
 * The two widget-based helpers first apply the row's ID, title and tooltip through widget, then
 * add their own styling.
 */
#include "editor/ControlStyle.h"

#include "editor/Theme.h"

using ControlTable::Kind;

namespace ControlStyle
{
namespace
{
// A knob is rotary with vertical drag and no text box. Its fill takes the row's colour, while the
// track and pointer use the theme's colours.
void knob (juce::Slider& knob, juce::Colour colour)
{
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setColour (juce::Slider::rotarySliderFillColourId, colour);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, Theme::knobTrack);
    knob.setColour (juce::Slider::thumbColourId, Theme::knobIndicator);
}
}

void slider (juce::Slider& slider, const ControlTable::Row& row)
{
    switch (row.kind)
    {
        case Kind::knob:
            knob (slider, row.colour);
            break;
        case Kind::slider:
            slider.setSliderStyle (juce::Slider::LinearHorizontal);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            slider.setColour (juce::Slider::trackColourId, Theme::accentTeal.withAlpha ((juce::uint8) 0xb2));
            slider.setColour (juce::Slider::backgroundColourId, Theme::knobTrack);
            slider.setColour (juce::Slider::thumbColourId, Theme::knobIndicator); // as the knobs' pointers
            break;
        // This branch takes every kind other than knob and slider, not only the stepper.
        default: // the MIDI channel box
            slider.setSliderStyle (juce::Slider::IncDecButtons);
            slider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 30, 18);
            slider.setColour (juce::Slider::textBoxTextColourId, Theme::textPrimary);
            slider.setColour (juce::Slider::textBoxOutlineColourId, Theme::border);
            break;
    }
}

void selector (juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::backgroundColourId, Theme::surface);
    box.setColour (juce::ComboBox::textColourId, Theme::textPrimary);
    box.setColour (juce::ComboBox::outlineColourId, Theme::border);
    box.setColour (juce::ComboBox::arrowColourId, Theme::textSecondary);
}

void toggle (juce::ToggleButton& toggle, const ControlTable::Row& row)
{
    toggle.setButtonText (row.text);

    // A transparent colour, which is what a default juce::Colour is, means the row set no tick
    // colour, so the look-and-feel's colour stays.
    if (! row.colour.isTransparent())
        toggle.setColour (juce::ToggleButton::tickColourId, row.colour);
    // The text colour is set only when there is text, so a bare switch keeps its defaults.
    if (row.text.isNotEmpty())
        toggle.setColour (juce::ToggleButton::textColourId, Theme::textSecondary);
}

void label (juce::Label& label, const ControlTable::Row& row)
{
    const bool caption = row.kind == Kind::caption;
    // Rows that carry a module index (the effect strip's, set in addStrip) sit on the strip's
    // band, so their contrast is measured against that band instead of the background.
    const auto behind = row.module >= 0 ? Theme::stripBand : Theme::background;
    label.setText (row.text, juce::dontSendNotification);
    label.setJustificationType (caption ? juce::Justification::centred : juce::Justification::centredLeft);
    // A probe's or a scan's colour is a fill colour: as text it takes a darker shade of its hue.
    label.setColour (juce::Label::textColourId, Theme::readableOn (caption ? row.colour : Theme::textSecondary, behind, Theme::captionContrast()));
    // Captions are set at 11 points and section titles at 12, both bold.
    label.setFont (juce::Font (caption ? 11.0f : 12.0f, juce::Font::bold));

    // A row's own justification overrides the caption or section default set above.
    if (row.justification.getFlags() != 0)
        label.setJustificationType (row.justification);
}

void widget (juce::Component& component, const ControlTable::Row& row)
{
    component.setComponentID (row.id);
    // Unlike BoundControls, the title comes from the row itself and no help text is set.
    component.setTitle (row.title);

    if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (&component); client != nullptr && row.tooltip.isNotEmpty())
        client->setTooltip (row.tooltip);
}

void actionButton (juce::TextButton& button, const ControlTable::Row& row, juce::Colour face, juce::Colour text)
{
    widget (button, row);
    button.setButtonText (row.text);
    button.setColour (juce::TextButton::buttonColourId, face);
    button.setColour (juce::TextButton::textColourOffId, text);
}

void placeholderSelector (juce::ComboBox& box, const ControlTable::Row& row)
{
    widget (box, row);
    // The row's text shows until an item is chosen; selector then applies the usual selector
    // colours.
    box.setTextWhenNothingSelected (row.text);
    selector (box);
}
}
