/*
 * Turns presses on a snapshot button into capture or clear requests and draws the button. A plain
 * press goes through juce::Button, whose release over the button calls clicked() and so onCapture.
 * A right-, Alt- or Ctrl-press calls onClear at once and sets clearPress, which mouseDrag and
 * mouseUp check so the base class never sees that gesture. paintButton reads filled to choose the
 * outline and the corner dot.
 */
#include "editor/MorphSlotButton.h"

#include "editor/Theme.h"

#include <utility>

MorphSlotButton::MorphSlotButton() : juce::Button ({}) {}

void MorphSlotButton::mouseDown (const juce::MouseEvent& event)
{
    // A clear must never also capture: the press is swallowed, so no click follows.
    const auto& mods = event.mods;

    if (mods.isRightButtonDown() || mods.isAltDown() || mods.isCtrlDown())
    {
        clearPress = true;

        if (onClear)
            onClear();
        return;
    }

    juce::Button::mouseDown (event);
}

void MorphSlotButton::mouseDrag (const juce::MouseEvent& event)
{
    if (! clearPress)
        juce::Button::mouseDrag (event);
}

void MorphSlotButton::mouseUp (const juce::MouseEvent& event)
{
    // std::exchange reads and resets the flag in one step, so the next press starts clean; the
    // state is set by hand because the base class never saw this press and would not settle it.
    if (std::exchange (clearPress, false))
    {
        setState (isMouseOver() ? buttonOver : buttonNormal);
        return;
    }

    juce::Button::mouseUp (event);
}

void MorphSlotButton::clicked()
{
    if (onCapture)
        onCapture();
}

void MorphSlotButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    // Inset by one pixel on each side so the stroked outline is not clipped at the edge; jmax
    // keeps a button narrower than 2 px from giving a negative box.
    const juce::Rectangle<float> box { 1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f) };

    auto face = Theme::surface;
    if (down)
        face = face.brighter (0.25f);
    else if (highlighted)
        face = face.brighter (0.12f);

    g.setColour (face);
    g.fillRoundedRectangle (box, 4.0f);

    if (filled)
    {
        g.setColour (Theme::accentSage.withAlpha ((juce::uint8) 0xe6));
        g.drawRoundedRectangle (box, 4.0f, 1.4f);
    }
    else
    {
        g.setColour (Theme::border);
        g.drawRoundedRectangle (box, 4.0f, 1.0f);
    }

    g.setColour (filled ? Theme::textPrimary : Theme::textSecondary);
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText (getButtonText(), juce::Rectangle<float> { 0.0f, 0.0f, w, h }, juce::Justification::centred, true);

    const juce::Rectangle<float> dot { w - 8.0f, 3.0f, 5.0f, 5.0f };

    if (filled)
    {
        g.setColour (Theme::accentSage);
        g.fillEllipse (dot);
    }
    else
    {
        g.setColour (Theme::textSecondary.withAlpha ((juce::uint8) 0x8c));
        g.drawEllipse (dot, 1.0f);
    }
}
