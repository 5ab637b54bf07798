#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TendraAudioProcessor;

/** The input envelope as a horizontal bar, repainted about 24 times a second. */
class EnvMeter : public juce::Component,
                 private juce::Timer
{
public:
    explicit EnvMeter (TendraAudioProcessor&);
    ~EnvMeter() override;

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;

    TendraAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvMeter)
};
