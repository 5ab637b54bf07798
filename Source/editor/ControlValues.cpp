/*
 * Shows the name and value of a hovered or dragged slider in a popup that is a child of the
 * canvas. The constructor registers the object as a mouse listener and a slider listener on every
 * watched slider. Mouse enter and exit set hovered, drag start and end set dragged, and update()
 * prefers the dragged slider and hands it to showFor. A value change redraws the popup only for
 * the slider currently shown. The destructor touches every slider again, so the sliders must
 * outlive this object.
 */
#include "editor/ControlValues.h"

#include "editor/ValueText.h"

#include <algorithm>

ValuePopup::ValuePopup()
{
    // The popup takes no clicks, so the mouse passes through it to whatever lies underneath.
    setInterceptsMouseClicks (false, false);
    setAccessible (false);
    setVisible (false);
}

void ValuePopup::show (const juce::String& newText, juce::Rectangle<int> control, juce::Rectangle<int> area)
{
    text = newText;

    // The tooltip window shows a tip under the mouse in the upper half of the window and
    // over it in the lower half: the popup takes the other side.
    const int width = juce::Font (fontHeight, juce::Font::bold).getStringWidth (text) + 12;
    const int above = control.getY() - gap - height, below = control.getBottom() + gap;
    const bool lowerHalf = control.getCentreY() > area.getCentreY();
    const bool roomBelow = below + height <= area.getBottom(), roomAbove = above >= area.getY();

    auto bounds = juce::Rectangle<int> (width, height).withCentre ({ control.getCentreX(), 0 });
    // The popup goes below only in the lower half with room there, or when there is no room above.
    bounds.setY ((lowerHalf && roomBelow) || ! roomAbove ? below : above);

    // Near an edge, constrainedWithin shifts the centred box back inside the area.
    setBounds (bounds.constrainedWithin (area));
    setVisible (true);
    toFront (false);
    repaint();
}

// The tooltips' colours, from the look.
void ValuePopup::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds, 4.0f);
    g.setColour (findColour (juce::TooltipWindow::textColourId));
    g.setFont (juce::Font (fontHeight, juce::Font::bold));
    g.drawText (text, bounds, juce::Justification::centred, false);
}

//==============================================================================
ControlValues::ControlValues (juce::Component& c, const std::vector<juce::Slider*>& watchedSliders)
    : canvas (c), sliders (watchedSliders)
{
    for (auto* slider : sliders)
    {
        // The listener hears only the slider's own mouse events, not those of its children.
        slider->addMouseListener (this, false);
        slider->addListener (this);
    }

    canvas.addChildComponent (popup);
}

ControlValues::~ControlValues()
{
    for (auto* slider : sliders)
    {
        slider->removeMouseListener (this);
        slider->removeListener (this);
    }

    canvas.removeChildComponent (&popup);
}

juce::Slider* ControlValues::watched (juce::Component* component) const
{
    const auto found = std::find (sliders.begin(), sliders.end(), component);
    return found != sliders.end() ? *found : nullptr;
}

void ControlValues::mouseEnter (const juce::MouseEvent& event)
{
    if (auto* slider = watched (event.eventComponent))
    {
        hovered = slider;
        update();
    }
}

void ControlValues::mouseExit (const juce::MouseEvent& event)
{
    // The exit clears hover only when it comes from the hovered slider, so a late exit from the
    // previous slider does not hide the new one's popup.
    if (watched (event.eventComponent) == hovered)
    {
        hovered = nullptr;
        update();
    }
}

void ControlValues::sliderDragStarted (juce::Slider* slider)
{
    dragged = slider;
    update();
}

void ControlValues::sliderDragEnded (juce::Slider* slider)
{
    // Once the drag is cleared, update falls back to hovered, so the popup stays while the mouse
    // still rests on the slider.
    if (dragged == slider)
        dragged = nullptr;
    update();
}

void ControlValues::sliderValueChanged (juce::Slider* slider)
{
    // Changes to any other slider, whether from the user or the host, are ignored.
    if (slider == shown)
        showFor (*slider);
}

// A drag keeps its control's popup until it ends, wherever the mouse goes meanwhile.
void ControlValues::update()
{
    auto* wanted = dragged != nullptr ? dragged : hovered;

    // A hidden slider, such as one on a page not currently shown, hides the popup.
    if (wanted == nullptr || ! wanted->isVisible())
    {
        shown = nullptr;
        popup.setVisible (false);
        return;
    }

    showFor (*wanted);
}

void ControlValues::showFor (juce::Slider& slider)
{
    shown = &slider;
    popup.show (ValueText::nameAndValue (slider.getComponentID(), (float) slider.getValue(), slider.getTitle()),
                slider.getBounds(), canvas.getLocalBounds());
}
