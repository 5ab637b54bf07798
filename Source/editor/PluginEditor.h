#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/TendraContent.h"
#include "editor/WindowLayout.h"

class TendraAudioProcessor;

/** The plug-in window: one TendraContent laid out on a 920 x 600 logical canvas and
    scaled as a whole. Resizable by the host and by a corner between 690 x 450 and
    1840 x 1200 (75 to 200 %) at the canvas's aspect ratio; the scale chosen from the
    header's size menu is remembered for the user and every window opens at it. Owns no
    processor state, so it may be opened and closed at any time. */
class TendraAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int logicalWidth = WindowLayout::canvasWidth;
    static constexpr int logicalHeight = WindowLayout::canvasHeight;

    explicit TendraAudioProcessorEditor (TendraAudioProcessor&);
    ~TendraAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    TendraContent& getContent() noexcept { return content; }

    /** Resizes the window to a scale of the canvas (0.75..2) and remembers it for the
        user; a settings file that cannot be written is reported, the size still changes. */
    void chooseScale (double scale);

    /** Where a window goes so that it stays on screen: moved, never resized, as far as
        needed to fit; a window larger than the screen keeps its top left (its title bar)
        on it. */
    static juce::Rectangle<int> keptOnScreen (juce::Rectangle<int> window, juce::Rectangle<int> screen);

    /** Why the last chosen scale could not be remembered; empty when it was. */
    const juce::String& getSettingsProblem() const noexcept { return settingsProblem; }

private:
    void keepStandaloneWindowOnScreen();

    TendraContent content;
    juce::String settingsProblem;

    // Shows the controls' tooltips on hover; a child of the window, so it works in
    // hosts that do not let plug-ins open windows of their own.
    juce::TooltipWindow tooltipWindow { this, 700 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TendraAudioProcessorEditor)
};
