/*
 * Draws a dark rounded pill holding one line of text, plus a Reseed button when the field is
 * empty; the button calls the function given at construction. follow is called once per frame with
 * a stillness state and moves the opacity by a fifteenth per call. It switches to a new message
 * only when fully faded, or when the state is already the one shown, so the text never changes
 * during a fade. idealBounds sizes the pill for the message shown, and resized and paint lay out
 * the button and text to fit that size.
 */
#include "editor/FieldHint.h"

#include "editor/Theme.h"

namespace
{
constexpr float fadePerFrame = 1.0f / 15.0f; // half a second at the view's 33 ms
constexpr int height = 24, padding = 10, buttonWidth = 64;
}

const juce::String FieldHint::restingText
    = "Resting field: Shift-drag to paint, play notes, try Audio Paints or Rain (ENV), or pick Drift";
const juce::String FieldHint::emptyText = "The field is empty: nothing is left to grow.";

FieldHint::FieldHint (std::function<void()> reseed)
{
    setComponentID ("fieldHint");
    // Clicks on the pill itself fall through to the field below; only its child, the Reseed
    // button, takes them.
    setInterceptsMouseClicks (false, true);
    reseedButton.setComponentID ("hintReseed");
    reseedButton.setButtonText ("Reseed");
    reseedButton.setTooltip ("Start the field afresh");
    reseedButton.setColour (juce::TextButton::buttonColourId, Theme::surfaceRaised);
    reseedButton.setColour (juce::TextButton::textColourOffId, Theme::textPrimary);
    reseedButton.onClick = std::move (reseed);
    addChildComponent (reseedButton);
    setAlpha (0.0f);
    setVisible (false);
}

void FieldHint::follow (FieldStillness::State state)
{
    const bool wanted = state != FieldStillness::State::moving;

    // A new message waits until the old one has faded.
    if (wanted && (opacity <= 0.0f || state == shown))
    {
        if (shown != state)
        {
            shown = state;
            reseedButton.setVisible (shown == FieldStillness::State::empty);
            // The button's visibility has just changed, so its layout is redone now rather than
            // waiting for a size change.
            resized();
            repaint();
        }

        opacity = std::min (1.0f, opacity + fadePerFrame);
    }
    else
    {
        opacity = std::max (0.0f, opacity - fadePerFrame);
    }

    setAlpha (opacity);
    // At zero opacity the hint is hidden, which also makes the view's placeHint leave it where it
    // is.
    setVisible (opacity > 0.0f);
}

juce::Rectangle<int> FieldHint::idealBounds() const
{
    const auto& text = shown == FieldStillness::State::empty ? emptyText : restingText;
    // Text width plus padding on both sides; over an empty field, room for the button and half a
    // padding is added.
    int width = juce::roundToInt (font.getStringWidthFloat (text)) + 2 * padding;

    if (shown == FieldStillness::State::empty)
        width += buttonWidth + padding / 2;

    return { 0, 0, width, height };
}

void FieldHint::resized()
{
    // The right buttonWidth + 3 pixels, inset by 3 on every side: with a 24 px hint this gives a
    // 61 x 18 button.
    reseedButton.setBounds (getLocalBounds().removeFromRight (buttonWidth + 3).reduced (3, 3).withTrimmedRight (0));
}

void FieldHint::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    // An alpha of 0xc8 out of 0xff keeps the field faintly visible behind the text.
    g.setColour (Theme::canvasDark.withAlpha ((juce::uint8) 0xc8));
    g.fillRoundedRectangle (area, 6.0f);

    auto textArea = getLocalBounds().withTrimmedLeft (padding);
    // The text stops before the button by the same width idealBounds added for it, so it does not
    // run under the button.
    if (reseedButton.isVisible())
        textArea.removeFromRight (buttonWidth + padding / 2);

    g.setColour (Theme::fieldCream);
    g.setFont (font);
    g.drawText (shown == FieldStillness::State::empty ? emptyText : restingText, textArea, juce::Justification::centredLeft, false);
}
