#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

#include "modulation/ScanPoint.h"

class TendraAudioProcessor;

/** The living field with its probes, edges, scan paths, dots and note ripples; probes
    are dragged and, while a scan is armed, its path is drawn with the mouse. */
class FieldView : public juce::Component,
                  private juce::Timer
{
public:
    explicit FieldView (TendraAudioProcessor&);
    ~FieldView() override;

    void paint (juce::Graphics&) override;

    /** The scan (0..2) armed for drawing, -1 for none. Set by the control panel. */
    int armedScan = -1;

    /** The stroke being drawn, in field-normalised coordinates. */
    std::vector<ScanPoint> drawPath;

private:
    void timerCallback() override;

    TendraAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FieldView)
};
