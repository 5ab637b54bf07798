#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

class TendraAudioProcessor;

/** The plug-in window. For now it shows the living field; the full control surface
    grows around it. It owns no processor state and may be opened and closed freely. */
class TendraAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   private juce::Timer
{
public:
    explicit TendraAudioProcessorEditor (TendraAudioProcessor&);
    ~TendraAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;

    TendraAudioProcessor& processor;
    juce::Image fieldImage;
    std::vector<float> fieldCopy;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TendraAudioProcessorEditor)
};
