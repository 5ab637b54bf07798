#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** One snapshot button ("A" or "B"): a click asks for a capture of the field into its
    slot; a right-, Alt- or Ctrl-press asks for a clear instead, with no click after
    it. The dot in the corner shows whether the slot holds a capture. */
class MorphSlotButton : public juce::Button
{
public:
    MorphSlotButton();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void clicked() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    std::function<void()> onCapture;
    std::function<void()> onClear;

    /** Whether the slot holds a capture; copied from the processor by the panel's timer. */
    bool filled = false;

private:
    // True from a clear press to its release: the base class must not see that
    // press's drags, which would mark the button down and make the release a click.
    bool clearPress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorphSlotButton)
};
