#pragma once

#include "support/EditorDriver.h"

#include <initializer_list>

/** Mouse events sent straight to one component, as its peer would send them, so
    editor widgets can be played headless. Positions are in the component's own
    coordinates. */
class SimulatedMouse
{
public:
    explicit SimulatedMouse (juce::Component& target) : component (target) {}

    void move (juce::Point<float> pos) { component.mouseMove (event (pos, {}, false)); }

    void down (juce::Point<float> pos, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        downAt = pos;
        buttons = mods;
        component.mouseDown (event (pos, buttons, false));
    }

    void drag (juce::Point<float> pos) { component.mouseDrag (event (pos, buttons, true)); }

    // Like the framework, the release still carries the buttons that were down.
    void up (juce::Point<float> pos) { component.mouseUp (event (pos, buttons, pos != downAt)); }

    void click (juce::Point<float> pos, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        down (pos, mods);
        up (pos);
    }

    /** Press at the first point, drag through the others, release at the last. */
    void stroke (std::initializer_list<juce::Point<float>> points)
    {
        auto it = points.begin();
        down (*it);
        while (++it != points.end())
            drag (*it);
        up (*(points.end() - 1));
    }

private:
    juce::MouseEvent event (juce::Point<float> pos, juce::ModifierKeys mods, bool dragged) const
    {
        return EditorDriver::mouseEventAt (component, pos, mods, downAt, dragged);
    }

    juce::Component& component;
    juce::Point<float> downAt;
    juce::ModifierKeys buttons;
};
