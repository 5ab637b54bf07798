#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "editor/FieldStillness.h"

/** One quiet line over the field when it has come to rest, inviting the user to wake it;
    over an empty field it says so and offers Reseed right there. It fades in and out over
    half a second; the field view places it where it covers no probe. Message thread. */
class FieldHint : public juce::Component
{
public:
    explicit FieldHint (std::function<void()> reseed);

    static const juce::String restingText, emptyText;

    /** One frame of the field view's: fades towards showing what state asks for. */
    void follow (FieldStillness::State state);

    /** What it shows, or shows last while it fades out. */
    FieldStillness::State getShown() const noexcept { return shown; }
    float getOpacity() const noexcept { return opacity; }

    /** Its size for what it shows: one line, with the Reseed button over an empty field. */
    juce::Rectangle<int> idealBounds() const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Font font { 12.0f };
    juce::TextButton reseedButton;
    FieldStillness::State shown = FieldStillness::State::moving;
    float opacity = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FieldHint)
};
