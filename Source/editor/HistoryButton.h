#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The header's undo and redo buttons: the flat face of the other header buttons with a
    curved arrow, back (undo) or forward (redo); faded while disabled. */
class HistoryButton : public juce::TextButton
{
public:
    enum class Direction
    {
        back,
        forward
    };

    explicit HistoryButton (Direction);

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    /** The arrow for a square of the given size, pointing as direction says. */
    static juce::Path arrow (Direction, juce::Rectangle<float> area);

private:
    Direction direction;
};
