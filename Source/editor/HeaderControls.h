#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

#include "editor/HistoryButton.h"

class TendraAudioProcessor;

/** The header's controls that act on the whole patch or window: undo and redo (also
    Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y), RANDOM with its four section locks (F, R, E, M, in
    the action row) and the window's size button with its menu. Message thread. */
class HeaderControls
{
public:
    /** scaleChosen is called with the scale picked from the size menu (0.75 .. 2). */
    HeaderControls (TendraAudioProcessor&, juce::Component& canvas, std::function<void (double)> scaleChosen);

    /** Enables undo and redo as the history allows and names their steps in the tooltips. */
    void updateHistoryButtons();

    /** Undo and redo from the keyboard; true when the key was one of theirs. */
    bool keyPressed (const juce::KeyPress&);

    /** Shows the window's scale on the size button. */
    void showScale (double scale);

    /** The size menu: 75 % to 200 %, the item nearest the current scale ticked; item ids
        are the percentages. */
    static juce::PopupMenu scaleMenu (double currentScale);

private:
    void stepThroughHistory (bool back);

    TendraAudioProcessor& processor;
    HistoryButton undoButton { HistoryButton::Direction::back };
    HistoryButton redoButton { HistoryButton::Direction::forward };
    juce::TextButton randomButton;
    juce::TextButton scaleButton;
    double shownScale = 1.0;
    std::array<juce::ToggleButton, 4> locks; // F, R, E, M

    JUCE_DECLARE_NON_COPYABLE (HeaderControls)
};
