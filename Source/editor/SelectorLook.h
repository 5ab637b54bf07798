#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The default look for the pages' and the strip's selectors, with a smaller arrow and
    font: the default leaves a 44 to 60 pixel wide box no room for its text, so "P1-P2",
    "Average" or "1/8." would show as "...". Faces, outlines and colours stay the
    default's. */
class SelectorLook : public juce::LookAndFeel_V4
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    /** Width at the right of the box kept for the arrow. */
    static constexpr int arrowWidth = 14;
};
