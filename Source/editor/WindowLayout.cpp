#include "editor/WindowLayout.h"

namespace WindowLayout
{
void layoutModule (Box area, juce::Component& title, juce::Component& enable, const std::vector<ModuleKnob>& knobs)
{
    constexpr int knobSize = 44;
    const int switchWidth = juce::jmin (area.getWidth(), 26);
    const int titleHeight = juce::jmin (area.getHeight(), 22);

    enable.setBounds (area.getX(), area.getY(), switchWidth, titleHeight);
    title.setBounds (area.getX() + switchWidth, area.getY(), area.getWidth() - switchWidth, titleHeight);

    if (knobs.empty())
        return;

    // Under the title: a row up to 50 high that the knob is centred in, then the captions.
    const int columnWidth = area.getWidth() / (int) knobs.size();
    const int belowTitle = area.getHeight() - titleHeight;
    const int knobRowHeight = juce::jmin (belowTitle, 50);
    const int knobTop = area.getY() + titleHeight + (knobRowHeight - knobSize) / 2;
    const int captionTop = area.getY() + titleHeight + knobRowHeight;
    const int captionHeight = juce::jmin (belowTitle - knobRowHeight, 16);

    int x = area.getX(), widthLeft = area.getWidth();

    for (const auto& [knob, caption] : knobs)
    {
        const int width = juce::jmin (widthLeft, columnWidth);

        if (knob != nullptr)
            knob->setBounds (x + (width - knobSize) / 2, knobTop, knobSize, knobSize);
        if (caption != nullptr)
            caption->setBounds (x, captionTop, width, captionHeight);

        x += width;
        widthLeft -= width;
    }
}
}
