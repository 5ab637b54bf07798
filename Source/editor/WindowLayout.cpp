/*
 * Computes where one effect module's switch, title, knobs and captions go inside its box;
 * layoutModule applies those places to components with setBounds.
 */
#include "editor/WindowLayout.h"

namespace WindowLayout
{
ModulePlaces placeModule (Box area, int numKnobs)
{
    constexpr int knobSize = 44;
    // Both are clamped to the area, so the title's width and the height below it never go
    // negative.
    const int switchWidth = juce::jmin (area.getWidth(), 26);
    const int titleHeight = juce::jmin (area.getHeight(), 22);

    ModulePlaces places;
    places.enable = { area.getX(), area.getY(), switchWidth, titleHeight };
    places.title = { area.getX() + switchWidth, area.getY(), area.getWidth() - switchWidth, titleHeight };

    if (numKnobs <= 0)
        return places;

    // Under the title: a row up to 50 high that the knob is centred in, then the captions.
    const int columnWidth = area.getWidth() / numKnobs;
    const int belowTitle = area.getHeight() - titleHeight;
    const int knobRowHeight = juce::jmin (belowTitle, 50);
    // For an area 88 high: 66 is left below the title, the row is 50 high, the knob starts 3 below
    // the title, and the 16-high caption starts 72 below the top.
    const int knobTop = area.getY() + titleHeight + (knobRowHeight - knobSize) / 2;
    const int captionTop = area.getY() + titleHeight + knobRowHeight;
    const int captionHeight = juce::jmin (belowTitle - knobRowHeight, 16);

    int x = area.getX(), widthLeft = area.getWidth();

    for (int k = 0; k < numKnobs; ++k)
    {
        // Integer columns leave any leftover pixels unused at the right: width 180 with 4 knobs
        // gives 45-wide columns.
        const int width = juce::jmin (widthLeft, columnWidth);
        places.knobs.push_back ({ { x + (width - knobSize) / 2, knobTop, knobSize, knobSize },
                                  { x, captionTop, width, captionHeight } });
        x += width;
        widthLeft -= width;
    }

    return places;
}

void layoutModule (Box area, juce::Component& title, juce::Component& enable, const std::vector<ModuleKnob>& knobs)
{
    const auto places = placeModule (area, (int) knobs.size());
    enable.setBounds (places.enable);
    title.setBounds (places.title);

    for (size_t k = 0; k < knobs.size(); ++k)
    {
        // A null knob or caption is skipped, leaving its place empty.
        if (knobs[k].first != nullptr)
            knobs[k].first->setBounds (places.knobs[k].first);
        if (knobs[k].second != nullptr)
            knobs[k].second->setBounds (places.knobs[k].second);
    }
}
}
