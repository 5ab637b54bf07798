#include "editor/FieldView.h"

#include "editor/Theme.h"
#include "processor/PluginProcessor.h"

// Placeholder until the full view lands: the backdrop only.
FieldView::FieldView (TendraAudioProcessor& p) : processor (p)
{
    startTimer (33);
}

FieldView::~FieldView() = default;

void FieldView::timerCallback()
{
    repaint();
}

void FieldView::paint (juce::Graphics& g)
{
    g.setColour (Theme::canvasDark);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);
}
