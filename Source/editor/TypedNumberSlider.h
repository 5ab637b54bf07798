#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "state/NumberText.h"

/** A slider whose text box reads typed numbers with Tendra's own reader, which is safe
    for any number of digits: a number is clamped into the slider's range, anything
    that is no number leaves the value as it was. */
class TypedNumberSlider : public juce::Slider
{
public:
    double getValueFromText (const juce::String& text) override
    {
        if (const auto typed = NumberText::readTyped (text))
            return juce::jlimit (getMinimum(), getMaximum(), *typed);

        return getValue();
    }
};
