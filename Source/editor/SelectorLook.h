#pragma once

#include "editor/TendraLook.h"

/** Tendra's look for the pages' and the strip's selectors, with a smaller arrow and
    font: the default leaves a 44 to 60 pixel wide box no room for its text, so "P1-P2",
    "Average" or "1/8." would show as "...". Faces, outlines and colours stay the
    boxes' own; their menus are Tendra's. */
class SelectorLook : public TendraLook
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    /** Width at the right of the box kept for the arrow. */
    static constexpr int arrowWidth = 14;
};
