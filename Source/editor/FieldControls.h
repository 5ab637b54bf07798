#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

#include "editor/MorphSlotButton.h"

class TendraAudioProcessor;

/** The controls that act on the field itself: the pattern selector (a pattern sets feed
    and kill; the field evolves on from what it shows; its menu marks the patterns that
    keep moving on their own), Reseed, and the snapshot buttons A and B of the morph row
    with their filled dots. Message thread. */
class FieldControls
{
public:
    FieldControls (TendraAudioProcessor&, juce::Component& canvas);

    /** Copies the snapshot slots' filled flags to the buttons, repainting those that changed. */
    void updateSnapshotButtons();

private:
    void markMovingPatterns();

    TendraAudioProcessor& processor;
    juce::TextButton reseedButton;
    std::array<MorphSlotButton, 2> slots;
    juce::ComboBox patternSelector;

    JUCE_DECLARE_NON_COPYABLE (FieldControls)
};
