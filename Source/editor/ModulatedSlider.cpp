/*
 * Draws modulation on the parameter controls. ModulationMark paints a light line over a darker,
 * wider edge with a dot at the moving end, plus the hover outline. LiveTooltip keeps a tooltip's
 * text still until the tooltip window has had time to show it. ModulatedSlider stores the shown
 * end, the heard state and the highlight, and repaints only when one of them visibly changes. Its
 * paint draws an arc outside a rotary knob's ring, or a line below a linear slider's track, from
 * the control's own value to the modulated end. Positions come from the slider's own rotary angles
 * and value-to-position mapping, so the marks line up with the knob or track.
 */
#include "editor/ModulatedSlider.h"

#include "editor/Theme.h"

#include <cmath>

namespace
{
// The default look draws a rotary knob's value ring inside its bounds less 10 pixels a
// side, its thumb reaching 3 pixels beyond the ring; the arc runs 5 pixels outside it.
constexpr float lookInset = 10.0f;
// For a 60-pixel knob, arcRadius gives 30 - 10 + 5 = 25. The value ring sits at 20 and the thumb
// reaches 23, so the arc clears both.
constexpr float arcGap = 5.0f;

// The slider's track is 6 pixels thick and its thumb 12 across, centred on the middle row.
constexpr float markerBelowTrack = 9.0f;

const juce::Colour markLight = Theme::fieldCream;
const juce::Colour markEdge = Theme::textPrimary.withAlpha ((juce::uint8) 0x73);
const juce::Colour highlightColour = Theme::textPrimary.withAlpha ((juce::uint8) 0xb3);
}

void ModulationMark::draw (juce::Graphics& g, const juce::Path& path, juce::Point<float> end, bool heard)
{
    const juce::PathStrokeType edge (edgeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const juce::PathStrokeType line (lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    // When the target is not heard, both colours' alpha is multiplied by unheardAlpha, so the edge
    // and the light dim together.
    const float alpha = heard ? 1.0f : unheardAlpha;

    // The wide dark stroke goes first and the thinner light stroke goes over it, leaving a dark
    // rim on each side. The dot repeats this with its two radii.
    g.setColour (markEdge.withMultipliedAlpha (alpha));
    g.strokePath (path, edge);
    g.fillEllipse (juce::Rectangle<float> (dotEdgeRadius * 2.0f, dotEdgeRadius * 2.0f).withCentre (end));

    g.setColour (markLight.withMultipliedAlpha (alpha));
    g.strokePath (path, line);
    g.fillEllipse (juce::Rectangle<float> (dotRadius * 2.0f, dotRadius * 2.0f).withCentre (end));
}

void ModulationMark::drawHighlight (juce::Graphics& g, const juce::Path& outline)
{
    // The highlight uses a fixed colour and ignores the heard state.
    g.setColour (highlightColour);
    g.strokePath (outline, juce::PathStrokeType (1.5f));
}

//==============================================================================
void LiveTooltip::restart() noexcept
{
    // Clearing held makes the next get capture a fresh text for this visit.
    arrived = juce::Time::getMillisecondCounter();
    holding = true;
    held = {};
}

juce::String LiveTooltip::get (const std::function<juce::String()>& describe)
{
    if (describe == nullptr)
        return {};

    // The subtraction is unsigned, so it stays correct when the millisecond counter wraps. While
    // describe returns empty, held stays empty and describe is asked again on each call.
    if (holding && juce::Time::getMillisecondCounter() - arrived < holdMs)
    {
        if (held.isEmpty())
            held = describe();
        return held;
    }

    // Once the hold has expired, holding stays false until the next restart, so every call after
    // that returns live text.
    holding = false;
    return describe();
}

//==============================================================================
bool ModulatedSlider::showModulation (float end, bool isHeard)
{
    // The end is clamped before the comparison, so ends beyond the track all collapse to 0 or 1
    // and cause no extra repaints.
    end = juce::jlimit (0.0f, 1.0f, end);

    // Example: shownEnd 0.5 and a new end of 0.5005 differ by 0.0005, which is below 1/1024 (about
    // 0.00098). Nothing is repainted and false is returned.
    if (shown && heard == isHeard && std::abs (end - shownEnd) < visibleStep)
        return false;

    shown = true;
    heard = isHeard;
    shownEnd = end;
    ++repaints;
    repaint();
    return true;
}

bool ModulatedSlider::hideModulation()
{
    if (! shown)
        return false;

    shown = false;
    ++repaints;
    repaint();
    return true;
}

void ModulatedSlider::setHighlighted (bool on)
{
    if (highlighted == on)
        return;

    highlighted = on;
    ++repaints;
    repaint();
}

float ModulatedSlider::angleOf (float normalised) const noexcept
{
    const auto rotary = getRotaryParameters();
    // Normalised 0 maps to the start angle, 1 to the end angle, and 0.5 to halfway between them.
    return rotary.startAngleRadians + normalised * (rotary.endAngleRadians - rotary.startAngleRadians);
}

float ModulatedSlider::arcRadius() const noexcept
{
    return (float) juce::jmin (getWidth(), getHeight()) * 0.5f - lookInset + arcGap;
}

juce::Point<float> ModulatedSlider::arcPoint (float normalised) const noexcept
{
    const auto centre = getLocalBounds().toFloat().getCentre();
    const float angle = angleOf (normalised);
    const float r = arcRadius();
    // Angle 0 points straight up and angles grow clockwise, so x uses sin and y subtracts cos.
    return { centre.x + r * std::sin (angle), centre.y - r * std::cos (angle) };
}

juce::Point<float> ModulatedSlider::markerPoint (float normalised)
{
    return { (float) getPositionOfValue (proportionOfLengthToValue (juce::jlimit (0.0, 1.0, (double) normalised))),
             (float) getHeight() * 0.5f + markerBelowTrack };
}

juce::String ModulatedSlider::getTooltip()
{
    // The modulation text wins while it is non-empty. When no source moves the target, describe
    // gives an empty string and the slider's own tooltip shows.
    if (auto text = tooltip.get (describeModulation); text.isNotEmpty())
        return text;

    return juce::Slider::getTooltip();
}

void ModulatedSlider::mouseEnter (const juce::MouseEvent& event)
{
    tooltip.restart();
    juce::Slider::mouseEnter (event);
}

void ModulatedSlider::paint (juce::Graphics& g)
{
    // The base slider is painted first so the outline and the marks lie on top of it.
    juce::Slider::paint (g);

    // Each mark starts at the control's own value, not at the track's start.
    const float from = (float) valueToProportionOfLength (getValue());

    if (isRotary())
    {
        const auto centre = getLocalBounds().toFloat().getCentre();

        if (highlighted)
        {
            // The outline ring sits 1 pixel inside the smaller side.
            const float r = (float) juce::jmin (getWidth(), getHeight()) * 0.5f - 1.0f;
            juce::Path ring;
            ring.addEllipse (centre.x - r, centre.y - r, r * 2.0f, r * 2.0f);
            ModulationMark::drawHighlight (g, ring);
        }

        if (shown)
        {
            const float r = arcRadius();
            juce::Path arc;
            // The arc runs from the value's angle to the end's angle. It can run either way,
            // depending on whether modulation raises or lowers the value.
            arc.addCentredArc (centre.x, centre.y, r, r, 0.0f, angleOf (from), angleOf (shownEnd), true);
            ModulationMark::draw (g, arc, arcPoint (shownEnd), heard);
        }

        // Returning here keeps the linear-slider drawing below from running for knobs.
        return;
    }

    if (highlighted)
    {
        juce::Path outline;
        // Reducing by 0.75, half the 1.5-pixel stroke, keeps the whole outline inside the bounds.
        outline.addRoundedRectangle (getLocalBounds().toFloat().reduced (0.75f), 5.0f);
        ModulationMark::drawHighlight (g, outline);
    }

    if (shown)
    {
        juce::Path line;
        line.startNewSubPath (markerPoint (from));
        line.lineTo (markerPoint (shownEnd));
        ModulationMark::draw (g, line, markerPoint (shownEnd), heard);
    }
}
