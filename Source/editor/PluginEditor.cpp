#include "editor/PluginEditor.h"

#include "editor/Theme.h"
#include "processor/PluginProcessor.h"

TendraAudioProcessorEditor::TendraAudioProcessorEditor (TendraAudioProcessor& p)
    : juce::AudioProcessorEditor (p), content (p)
{
    addAndMakeVisible (content);
    setResizable (true, true);
    setResizeLimits (690, 450, 1380, 900);
    getConstrainer()->setFixedAspectRatio ((double) logicalWidth / logicalHeight);
    setSize (logicalWidth, logicalHeight);
}

TendraAudioProcessorEditor::~TendraAudioProcessorEditor() = default;

void TendraAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (Theme::background);
}

// The content always lays itself out at 920 x 600; only its drawing is scaled.
void TendraAudioProcessorEditor::resized()
{
    const float scale = (float) getWidth() / (float) logicalWidth;
    content.setTransform (juce::AffineTransform::scale (scale));
    content.setBounds (0, 0, logicalWidth, logicalHeight);
}
