#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>

#include "editor/Theme.h"

/** What a parameter control offers MIDI learn: a right-click opens its menu (and moves
    nothing: no drag, no click, no gesture), and while it learns it wears an outline.
    MidiLearnMenus gives every control of the panel its menu. Message thread. */
class LearnableControl
{
public:
    virtual ~LearnableControl() = default;

    /** Called on a right-click (or whatever opens a menu on this system). */
    std::function<void()> onMenuRequested;

    /** Outlines the control while it waits for the controller it is to learn. */
    void setLearning (bool shouldLearn)
    {
        if (std::exchange (learning, shouldLearn) != shouldLearn)
            asComponent().repaint();
    }

    bool isLearning() const noexcept { return learning; }

    virtual juce::Component& asComponent() = 0;

    /** The outline, inside the control's bounds so nothing beside it is covered. */
    static void drawOutline (juce::Graphics& g, juce::Rectangle<int> bounds)
    {
        g.setColour (Theme::accentTeal);
        g.drawRoundedRectangle (bounds.toFloat().reduced (1.0f), 4.0f, 2.0f);
    }

protected:
    bool learning = false;
    bool menuPress = false; // the press under way opened the menu: its drag and release are its own
};

/** A control of the framework's, learnable: its right-click goes to the menu, its
    outline over everything it draws. */
template <typename Control>
class Learnable : public Control,
                  public LearnableControl
{
public:
    using Control::Control;

    juce::Component& asComponent() override { return *this; }

    void mouseDown (const juce::MouseEvent& event) override
    {
        menuPress = event.mods.isPopupMenu();

        if (! menuPress)
            Control::mouseDown (event);
        else if (onMenuRequested)
            onMenuRequested();
    }

    void mouseDrag (const juce::MouseEvent& event) override
    {
        if (! menuPress)
            Control::mouseDrag (event);
    }

    void mouseUp (const juce::MouseEvent& event) override
    {
        if (! std::exchange (menuPress, false))
            Control::mouseUp (event);
    }

    void mouseDoubleClick (const juce::MouseEvent& event) override
    {
        if (! event.mods.isPopupMenu())
            Control::mouseDoubleClick (event);
    }

    void paintOverChildren (juce::Graphics& g) override
    {
        Control::paintOverChildren (g);

        if (learning)
            drawOutline (g, this->getLocalBounds());
    }
};
