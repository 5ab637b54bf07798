/*
 * Draws the Volume gain as a slim bar. showModulation and setHighlighted store their state and,
 * only when something changes, count and request a repaint through update. gainPoint maps gains
 * from 0 to maxGain across the width, minus an inset at each end. paint draws the track, a tick at
 * unity and a line from unity to the gain. It draws nothing while the gain is neither shown nor
 * highlighted.
 */
#include "editor/ModulationBar.h"

#include "editor/Theme.h"

#include <cmath>

namespace
{
// Room at each end for the dot.
constexpr float endInset = 4.0f;
}

bool ModulationBar::showModulation (float gain, bool isHeard)
{
    gain = juce::jlimit (0.0f, maxGain, gain);

    // visibleStep is scaled by maxGain, so gain changes smaller than 2/1024 are skipped.
    if (shown && heard == isHeard && std::abs (gain - shownGain) < maxGain * ModulatedSlider::visibleStep)
        return false;

    shown = true;
    heard = isHeard;
    shownGain = gain;
    update();
    return true;
}

bool ModulationBar::hideModulation()
{
    if (! shown)
        return false;

    shown = false;
    update();
    return true;
}

void ModulationBar::setHighlighted (bool on)
{
    if (highlighted == on)
        return;

    highlighted = on;
    update();
}

void ModulationBar::update()
{
    ++repaints;
    repaint();
}

juce::Point<float> ModulationBar::gainPoint (float gain) const noexcept
{
    const float left = endInset, right = (float) getWidth() - endInset;
    // Example: for a width of 108, the bar runs from 4 to 104. A gain of 1 lands at 4 + 100 × 0.5
    // = 54, the middle.
    return { left + (right - left) * juce::jlimit (0.0f, 1.0f, gain / maxGain), (float) getHeight() * 0.5f };
}

juce::String ModulationBar::getTooltip()
{
    return tooltip.get (describeModulation);
}

void ModulationBar::mouseEnter (const juce::MouseEvent&)
{
    tooltip.restart();
}

void ModulationBar::paint (juce::Graphics& g)
{
    if (! shown && ! highlighted)
        return;

    const auto bounds = getLocalBounds().toFloat();

    if (highlighted)
    {
        juce::Path outline;
        outline.addRoundedRectangle (bounds.reduced (0.75f), 3.0f);
        ModulationMark::drawHighlight (g, outline);
    }

    // The track and its unity mark, in the knobs' track colour.
    const auto unity = gainPoint (1.0f);
    g.setColour (Theme::knobTrack);
    g.drawLine ({ gainPoint (0.0f), gainPoint (maxGain) }, 2.0f);
    g.setColour (Theme::textSecondary);
    g.drawLine (unity.x, unity.y - 3.0f, unity.x, unity.y + 3.0f, 1.0f);

    if (shown)
    {
        juce::Path line;
        // The line starts at unity, so which side it falls on and how long it is show how far the
        // gain lies above or below 1.
        line.startNewSubPath (unity);
        line.lineTo (gainPoint (shownGain));
        ModulationMark::draw (g, line, gainPoint (shownGain), heard);
    }
}
