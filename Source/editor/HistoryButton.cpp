/*
 * Paints the undo and redo buttons: the look-and-feel's button background, then an arrow shape
 * filled on top. The arrow is built each time it is painted, sized from the button's bounds. It is
 * a thick stroked arc with a triangular head, drawn once as a back arrow and mirrored about the
 * area's centre for forward.
 */
#include "editor/HistoryButton.h"

#include "editor/Theme.h"

HistoryButton::HistoryButton (Direction d) : direction (d)
{
    setColour (juce::TextButton::buttonColourId, Theme::surface);
}

juce::Path HistoryButton::arrow (Direction d, juce::Rectangle<float> area)
{
    // An arc over the top, its end turning down into a head: a back arrow, mirrored for forward.
    const auto box = area.reduced (area.getWidth() * 0.26f, area.getHeight() * 0.3f);
    const float radius = box.getWidth() * 0.5f;
    const auto centre = box.getCentre().translated (0.0f, radius * 0.35f);
    const float pi = juce::MathConstants<float>::pi;

    juce::Path stroke;
    // The arc runs clockwise from the right side, over the top, to the left side, so its open end
    // at the left is where the head is placed.
    stroke.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, 0.5f * pi, -0.5f * pi, true);

    juce::Path shape;
    // The arc is turned into a filled outline 9 % of the area's width thick, so that the arc and
    // the triangle head can be filled together as one path.
    juce::PathStrokeType (area.getWidth() * 0.09f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (shape, stroke);

    const juce::Point<float> tip { centre.x - radius, centre.y + radius * 0.45f };
    const float head = radius * 0.62f;
    shape.addTriangle (tip.translated (-head, -head * 0.9f), tip.translated (head, -head * 0.9f), tip.translated (0.0f, head * 0.35f));

    if (d == Direction::forward)
        shape.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, area.getCentreX(), area.getCentreY()));

    return shape;
}

void HistoryButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    auto& lf = getLookAndFeel();
    lf.drawButtonBackground (g, *this, findColour (juce::TextButton::buttonColourId), highlighted, down);

    // A disabled button draws its arrow at 35 % opacity.
    g.setColour (Theme::textSecondary.withAlpha (isEnabled() ? 1.0f : 0.35f));
    g.fillPath (arrow (direction, getLocalBounds().toFloat()));
}
