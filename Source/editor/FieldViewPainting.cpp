// How the field view draws: the field picture, then the edges, the scan paths and dots,
// the stroke being drawn, the proximity line, the note ripples and the probes.

#include "editor/FieldView.h"

#include "editor/ImageStretch.h"
#include "editor/Theme.h"
#include "modulation/FieldSampling.h"
#include "processor/PluginProcessor.h"

namespace
{
// The rounded-corner radius, shared by the background fill, the picture's clip and the border, and
// it also sets the size of the corner squares in paintField.
constexpr float cornerSize = 12.0f;
const juce::String probeLabels[] = { "P1", "P2", "P3", "P4" };

// A float alpha as the 8-bit value it draws with; NaN draws nothing.
juce::Colour withAlpha (juce::Colour colour, float alpha)
{
    // A negated comparison, so zero, negative values and NaN all land here. For example, 0.2 maps
    // to 51.
    if (! (alpha > 0.0f))
        return colour.withAlpha ((juce::uint8) 0);

    if (alpha >= 1.0f)
        return colour.withAlpha ((juce::uint8) 255);

    return colour.withAlpha ((juce::uint8) juce::roundToInt (alpha * 255.0f));
}

// Values above 1 become 1, and values at or below 0 become 0, NaN included, because NaN > 0 is
// false.
float clamp01 (float value) { return value > 0.0f ? juce::jmin (1.0f, value) : 0.0f; }

// A relaxed load of a parameter's atomic value, and a null pointer reads as 0.
float plain (const std::atomic<float>* value) { return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f; }

// The circle's square bounding box. A radius of 3 at (10, 10) gives x 7, y 7, size 6 by 6.
juce::Rectangle<float> circle (juce::Point<float> centre, float radius)
{
    return { centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f };
}
}

void FieldView::paint (juce::Graphics& g)
{
    // The scan paths are copied once per paint, so the scans, the scan dots and the proximity line
    // all read the same snapshot.
    processor.copyScanPaths (paths);

    paintField (g);
    paintEdges (g);
    paintScans (g);

    // The stroke being drawn uses its scan's colour at alpha 0.5, under the 0.7 of the finished
    // paths.
    if (armedScan >= 0)
        strokePoints (g, stroke, Theme::scanColour (armedScan), 0.5f);

    paintProximity (g);
    paintRipples (g);
    paintProbes (g);
}

void FieldView::paintField (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    // Without a valid picture, or with an empty area, only the full background is drawn.
    const bool showsPicture = fieldImage.isValid() && ! area.isEmpty();

    // The picture is opaque and covers the whole area, so the background shows only where
    // the rounded clip leaves the picture partly covering a pixel: in the corner squares
    // and along the edges (the last pixel of a row or column may be blended, not copied).
    // The background is filled there alone.
    const float square = cornerSize + 2.0f, strip = 2.0f;
    const juce::Rectangle<float> underEdges[] { area.withSize (square, square),
                                                area.withLeft (area.getRight() - square).withHeight (square),
                                                area.withTop (area.getBottom() - square).withWidth (square),
                                                area.withLeft (area.getRight() - square).withTop (area.getBottom() - square),
                                                area.withWidth (strip), area.withLeft (area.getRight() - strip),
                                                area.withHeight (strip), area.withTop (area.getBottom() - strip) };

    g.setColour (Theme::canvasDark);

    if (showsPicture)
    {
        // Converting to int rounds each part to whole pixels. The rounded fill, clipped to these
        // parts, paints only the corners and the edge strips.
        juce::RectangleList<int> parts;
        for (const auto& part : underEdges)
            parts.add (part.toNearestInt());

        // The saved state restores the clip once the background is done, so the picture can then
        // draw over the whole area.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (parts);
        g.fillRoundedRectangle (area, cornerSize);
    }
    else
    {
        // With no picture, the full rounded background is the only fill.
        g.fillRoundedRectangle (area, cornerSize);
    }

    if (showsPicture)
    {
        // Stretched to the device pixels once per picture, the image is then only copied:
        // a filtered transform of the small image on every paint costs several times more.
        // The picture is opaque, and an RGB image is copied without blending.
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        // Measured in device pixels. For example, an area 300 wide at a scale of 2 gives 600. The
        // limit to 1..8192 keeps the image size valid for an empty or very large area.
        const int shownWidth = juce::jlimit (1, 8192, juce::roundToInt (area.getWidth() * scale));
        const int shownHeight = juce::jlimit (1, 8192, juce::roundToInt (area.getHeight() * scale));

        if (shownField.getWidth() != shownWidth || shownField.getHeight() != shownHeight)
        {
            // The new image is created without being cleared. Resetting the version is what makes
            // the check below fill it.
            shownField = juce::Image (juce::Image::RGB, shownWidth, shownHeight, false);
            shownFieldVersion = -1;
        }

        // The picture is stretched again only when a new picture arrived or the size changed.
        if (shownFieldVersion != fieldImageVersion)
        {
            ImageStretch::bilinear (fieldImage, shownField);
            shownFieldVersion = fieldImageVersion;
        }

        const juce::Graphics::ScopedSaveState saved (g);
        juce::Path clip;
        clip.addRoundedRectangle (area, cornerSize);
        g.reduceClipRegion (clip);
        // Maps device pixels back to view units. For example, 300 units over 600 pixels gives a
        // scale of 0.5, so each image pixel lands on one device pixel.
        g.addTransform (juce::AffineTransform::scale (area.getWidth() / (float) shownWidth, area.getHeight() / (float) shownHeight));
        g.drawImageAt (shownField, 0, 0);
    }

    // A half-transparent border. The 0.5 offset centres the 1-pixel line on pixel rows, and jmax
    // keeps the size from going negative for tiny areas.
    g.setColour (Theme::border.withAlpha ((juce::uint8) 0x80));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (area.getWidth() - 1.0f, 0.0f), juce::jmax (area.getHeight() - 1.0f, 0.0f),
                            cornerSize, 1.0f);
}

void FieldView::paintEdges (juce::Graphics& g) const
{
    for (int e = 0; e < TendraMod::numEdges; ++e)
    {
        const auto& params = edgeParams[(size_t) e];
        int a = 0, b = 0;

        // Skips an edge with no connection parameter, or whose value, truncated to an int, names
        // no probe pair.
        if (params.conn == nullptr || ! TendraMod::connToPair ((int) plain (params.conn), a, b))
            continue;

        // The curve is built in field units, exactly as the edge reads it, then scaled.
        const ScanPoint fieldA { plain (probeParams[(size_t) a].plainX), plain (probeParams[(size_t) a].plainY) };
        const ScanPoint fieldB { plain (probeParams[(size_t) b].plainX), plain (probeParams[(size_t) b].plainY) };
        const auto control = FieldSampling::edgeControlPoint (fieldA, fieldB, plain (params.bend));
        // The edge's value t sets both alpha (0.2 to 0.8) and width (1 to 3.5). For example, t =
        // 0.5 gives alpha 0.5 and width 2.25.
        const float t = clamp01 (processor.modulation.edgeValue[(size_t) e].load (std::memory_order_relaxed));

        juce::Path curve;
        curve.startNewSubPath (toView (fieldA));
        curve.quadraticTo (toView (control), toView (fieldB));

        g.setColour (withAlpha (Theme::fieldCream, 0.2f + 0.6f * t));
        g.strokePath (curve, juce::PathStrokeType (1.0f + 2.5f * t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

void FieldView::paintScans (juce::Graphics& g) const
{
    for (int k = 0; k < TendraMod::numScans; ++k)
    {
        const auto& path = paths[(size_t) k];
        strokePoints (g, path, Theme::scanColour (k), 0.7f);

        // The dot marks the path's position, so a path with fewer than two points gets no dot, and
        // strokePoints drew nothing for it.
        if (path.size() < 2)
            continue;

        const float value = processor.modulation.scanValue[(size_t) k].load (std::memory_order_relaxed);
        // The radius runs from 3 to 7. A value of 0.5 gives 5, and zero, negative values and NaN
        // give 3.
        const float radius = value > 0.0f ? 3.0f + 4.0f * juce::jmin (1.0f, value) : 3.0f;

        g.setColour (Theme::fieldCream);
        g.fillEllipse (circle (scanDot (k), radius));
    }
}

void FieldView::paintProximity (juce::Graphics& g) const
{
    int a = 0, b = 0;

    if (proxPair == nullptr || ! TendraMod::proxPairToScans ((int) plain (proxPair), a, b))
        return;

    // Both scans need a drawable path, so that both have a dot for the line to join.
    if (paths[(size_t) a].size() < 2 || paths[(size_t) b].size() < 2)
        return;

    const float v = clamp01 (processor.modulation.proxValue.load (std::memory_order_relaxed));

    // Values at or below 0.01 draw nothing. Above that, alpha runs from 0.12 to 0.82 and width
    // from 1 to 4.
    if (v <= 0.01f)
        return;

    g.setColour (withAlpha (Theme::fieldCream, 0.12f + 0.7f * v));
    g.drawLine ({ scanDot (a), scanDot (b) }, 1.0f + 3.0f * v);
}

void FieldView::paintRipples (juce::Graphics& g) const
{
    for (const auto& ripple : ripples)
    {
        // u is the ripple's age as a fraction of its lifetime. The ring grows from radius 6 to 46
        // while it fades.
        const float u = ripple.age / rippleLifetime;
        const auto centre = toView ({ ripple.x, ripple.y });

        g.setColour (withAlpha (Theme::accentMustard, 0.55f * (1.0f - u)));
        g.drawEllipse (circle (centre, 6.0f + 40.0f * u), 1.0f + 1.5f * (1.0f - u));

        // The filled core reaches zero at u = 1 / 1.8, about 0.56, so it vanishes well before the
        // ring. At u = 0.25 the ring has radius 16 and alpha about 0.41, and the core is 0.55 with
        // radius 5.1.
        const float core = juce::jlimit (0.0f, 1.0f, 1.0f - 1.8f * u);

        if (core > 0.0f)
        {
            g.setColour (withAlpha (Theme::fieldCream, 0.9f * core));
            g.fillEllipse (circle (centre, 4.0f + 2.0f * core));
        }
    }
}

void FieldView::paintProbes (juce::Graphics& g) const
{
    // The font is set once for every label.
    g.setFont (juce::Font (11.0f, juce::Font::bold));

    for (int i = 0; i < TendraMod::numProbes; ++i)
    {
        const auto centre = probePos (i);
        const float value = processor.modulation.probeValue[(size_t) i].load (std::memory_order_relaxed);

        g.setColour (Theme::probeColour (i).withAlpha ((juce::uint8) 0xe6));
        g.drawEllipse (circle (centre, 11.0f), 1.8f);

        // The dot's radius runs from 2 to 6. Its alpha, 0.4 + 0.6 × value, goes through withAlpha,
        // so values of 1 or more are opaque and values of -2/3 or less draw nothing.
        const float radius = value < 0.0f ? 2.0f : 2.0f + 4.0f * juce::jmin (1.0f, value);
        g.setColour (withAlpha (Theme::fieldCream, 0.4f + 0.6f * value));
        g.fillEllipse (circle (centre, radius));

        g.setColour (Theme::fieldCream.withAlpha ((juce::uint8) 0xd9));
        // The label box sits up and to the right of the probe's ring of radius 11, starting 9 to
        // the right of the centre and 18 above it.
        g.drawText (probeLabels[i], juce::Rectangle<float> { centre.x + 9.0f, centre.y - 18.0f, 22.0f, 14.0f },
                    juce::Justification::centredLeft, true);
    }
}

void FieldView::strokePoints (juce::Graphics& g, const std::vector<ScanPoint>& points, juce::Colour colour, float alpha) const
{
    // A single point or an empty list draws nothing. The armed stroke relies on this too.
    if (points.size() < 2)
        return;

    juce::Path path;
    // Reserves room up front, so the path does not keep growing while the points are added.
    path.preallocateSpace ((int) points.size() * 3);
    path.startNewSubPath (toView (points.front()));

    for (size_t j = 1; j < points.size(); ++j)
        path.lineTo (toView (points[j]));

    g.setColour (withAlpha (colour, alpha));
    // Every scan path and the armed stroke are 2 wide, with mitered joins and butt ends.
    g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
