#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace juce
{
// JUCE's own message loop step (juce_linux_Messaging.cpp); the plug-in wrappers call it
// the same way. The tests have no dispatch loop of their own to run timers.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Drives editor components headless: simulated mouse clicks, message-loop turns and
    lookups of the content's children by component ID. */
namespace EditorDriver
{
/** A mouse event at a point of the target (its own coordinates), for a press that
    began at pressedAt. */
inline juce::MouseEvent mouseEventAt (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods,
                                      juce::Point<float> pressedAt, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &target, &target, now, pressedAt, now, 1, dragged };
}

inline juce::MouseEvent mouseEvent (juce::Component& target, juce::ModifierKeys mods)
{
    const auto centre = target.getLocalBounds().getCentre().toFloat();
    return mouseEventAt (target, centre, mods, centre, false);
}

/** A press and release at the component's centre, as a user's click delivers them
    (the release still carries the buttons that were down, as the framework's does). */
inline void click (juce::Component& target, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    target.mouseDown (mouseEvent (target, mods));
    target.mouseUp (mouseEvent (target, mods));
}

/** Runs the message loop (timers, async updates) until done() or the time is up. */
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

inline void pumpFor (int ms)
{
    pumpUntil ([] { return false; }, ms);
}

/** A screen for menus while it lives: a menu places itself on a screen, and without a
    display there is none, so one as large as the largest window is made up (and taken
    away again). With a display it changes nothing. */
class ScopedScreen
{
public:
    ScopedScreen()
    {
        if (displays().displays.isEmpty())
        {
            juce::Displays::Display screen;
            screen.totalArea = screen.userArea = { 0, 0, 2048, 1536 };
            screen.isMain = true;
            displays().displays.add (screen);
            madeUp = true;
        }
    }

    ~ScopedScreen()
    {
        if (madeUp)
            displays().displays.clear();
    }

private:
    static juce::Displays& displays() { return const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()); }
    bool madeUp = false;
};

/** The visible children of parent that no ID names: menus and dialogs opened on it. */
inline juce::Array<juce::Component*> popupsOn (juce::Component& parent)
{
    juce::Array<juce::Component*> popups;
    for (auto* c : parent.getChildren())
        if (c->getComponentID().isEmpty() && c->isVisible())
            popups.add (c);
    return popups;
}

/** The child of parent with the given component ID, as a T; fails the test otherwise. */
template <typename T>
T& child (juce::Component& parent, const juce::String& id)
{
    if (auto* c = dynamic_cast<T*> (parent.findChildWithID (id)))
        return *c;

    throw std::runtime_error ("no child \"" + id.toStdString() + "\" of the expected type");
}
}
