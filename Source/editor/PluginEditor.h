#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/TendraContent.h"

class TendraAudioProcessor;

/** The plug-in window: one TendraContent laid out on a 920 x 600 logical canvas and
    scaled as a whole. Resizable by the host and by a corner between 690 x 450 and
    1380 x 900 at the canvas's aspect ratio. Owns no processor state, so it may be
    opened and closed at any time. */
class TendraAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int logicalWidth = 920;
    static constexpr int logicalHeight = 600;

    explicit TendraAudioProcessorEditor (TendraAudioProcessor&);
    ~TendraAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    TendraContent& getContent() noexcept { return content; }

private:
    TendraContent content;

    // Shows the controls' tooltips on hover; a child of the window, so it works in
    // hosts that do not let plug-ins open windows of their own.
    juce::TooltipWindow tooltipWindow { this, 700 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TendraAudioProcessorEditor)
};
