/*
 * Draws the selectors with a small chevron in the last arrowWidth pixels of the box and fits the
 * text label into the rest, with a font no taller than 13 pixels.
 */
#include "editor/SelectorLook.h"

void SelectorLook::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                 int, int, int, int, juce::ComboBox& box)
{
    const auto bounds = juce::Rectangle<int> (0, 0, width, height).toFloat();

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (bounds, 3.0f);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 3.0f, 1.0f);

    // The chevron runs from one pixel inside the arrow strip to five pixels from the right edge.
    // On a 60-pixel box, x goes from 47 to 55 and dips 4 pixels at the centre.
    const float left = (float) (width - arrowWidth) + 1.0f;
    const float right = (float) width - 5.0f;
    const float centreY = (float) height * 0.5f;

    juce::Path arrow;
    arrow.startNewSubPath (left, centreY - 2.0f);
    arrow.lineTo ((left + right) * 0.5f, centreY + 2.0f);
    arrow.lineTo (right, centreY - 2.0f);

    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath (arrow, juce::PathStrokeType (1.5f));
}

juce::Font SelectorLook::getComboBoxFont (juce::ComboBox& box)
{
    // A 20-pixel box gets a 12-pixel font; from about 22 pixels up the font stays at 13.
    return { juce::jmin (13.0f, (float) box.getHeight() * 0.6f) };
}

void SelectorLook::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (1, 1, juce::jmax (0, box.getWidth() - arrowWidth - 1), box.getHeight() - 2);
    label.setBorderSize ({ 1, 4, 1, 1 });
    label.setFont (getComboBoxFont (box));
}
