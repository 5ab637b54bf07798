#include "editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

TendraAudioProcessorEditor::TendraAudioProcessorEditor (TendraAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      fieldImage (juce::Image::RGB, ReactionDiffusion::width, ReactionDiffusion::height, true)
{
    setSize (920, 600);
    startTimer (33);
}

TendraAudioProcessorEditor::~TendraAudioProcessorEditor() = default;

void TendraAudioProcessorEditor::timerCallback()
{
    int w = 0, h = 0;
    {
        const juce::SpinLock::ScopedLockType lock (processor.fieldDisplayLock);
        fieldCopy = processor.fieldDisplay;
        w = processor.fieldDisplayWidth;
        h = processor.fieldDisplayHeight;
    }

    if (w != fieldImage.getWidth() || h != fieldImage.getHeight() || (int) fieldCopy.size() != w * h)
        return;

    juce::Image::BitmapData pixels (fieldImage, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float value = juce::jlimit (0.0f, 1.0f, fieldCopy[(size_t) (y * w + x)] * 2.2f);
            pixels.setPixelColour (x, y, juce::Colour::fromFloatRGBA (0.1f + 0.2f * value, 0.12f + 0.7f * value, 0.16f + 0.5f * value, 1.0f));
        }

    repaint();
}

void TendraAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0e1116));
    g.drawImage (fieldImage, getLocalBounds().reduced (20).toFloat(), juce::RectanglePlacement::centred);
}
