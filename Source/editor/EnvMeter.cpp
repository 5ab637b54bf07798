/*
 * Draws the processor's shared input-envelope level as a bar. A 41 ms timer repaints it about 24
 * times a second. Each paint reads the atomic level, clamps it to 0 to 1, and draws a surface
 * background, a rose fill proportional to the level, and a border.
 */
#include "editor/EnvMeter.h"

#include "editor/Theme.h"
#include "processor/PluginProcessor.h"

EnvMeter::EnvMeter (TendraAudioProcessor& p) : processor (p)
{
    startTimer (41);
}

EnvMeter::~EnvMeter() = default;

void EnvMeter::timerCallback()
{
    repaint();
}

void EnvMeter::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    g.setColour (Theme::surface);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);

    // Written so that NaN reads as 0 and anything above 1, infinity too, as 1.
    const float raw = processor.envLevelShared.load (std::memory_order_relaxed);
    // For example, a raw level of 0.3 on the 284-wide ENV meter fills 282 × 0.3 = 84.6 pixels.
    const float level = raw > 0.0f ? juce::jmin (1.0f, raw) : 0.0f;

    g.setColour (Theme::accentRose);
    // The fill is inset by 1 pixel. jmax keeps the sizes from going negative when the meter is
    // under 2 pixels in either direction.
    g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f) * level, juce::jmax (h - 2.0f, 0.0f), 3.0f);

    g.setColour (Theme::border);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 3.0f, 1.0f);
}
