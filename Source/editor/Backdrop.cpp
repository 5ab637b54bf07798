/*
 * Paints the backdrop in one pass, back to front: the background, the header band and its
 * hairline, the icon, the name, the emblem, the wordmark with a colour for each letter, the
 * version text, and the translucent bottom band with its own hairline. The band heights come from
 * WindowLayout. Every piece sits at fixed pixel offsets, and the emblem and wordmark are measured
 * from the canvas's horizontal centre, so the drawing follows only the width and height passed in.
 */
#include "editor/Backdrop.h"

#include "editor/HeaderType.h"
#include "editor/Theme.h"
#include "editor/WindowLayout.h"

namespace Backdrop
{
namespace
{
const int headerHeight = WindowLayout::header.getHeight();
const int bottomBandHeight = WindowLayout::bottomBand.getHeight();
const juce::Colour hairline = Theme::border.withAlpha ((juce::uint8) 0x99);

// A leaf from its stem end s to its tip t: two quadratic curves through points 3.2
// pixels either side of the midpoint.
juce::Path leaf (juce::Point<float> s, juce::Point<float> t)
{
    const auto d = t - s;
    const auto m = (s + t) * 0.5f;
    const float length = d.getDistanceFromOrigin();
    // The unit normal is d turned a quarter turn and divided by its length. A stem and tip closer
    // than 0.001 pixel give a zero normal, so the leaf collapses to a line instead of dividing by
    // almost nothing.
    const auto n = length > 0.001f ? juce::Point<float> (-d.y, d.x) / length : juce::Point<float>();

    juce::Path p;
    p.startNewSubPath (s);
    // Going out through one control point and back through the other bows the two sides in
    // opposite directions, which gives the leaf its width.
    p.quadraticTo (m + n * 3.2f, t);
    p.quadraticTo (m - n * 3.2f, s);
    p.closeSubPath();
    return p;
}
}

juce::Colour letterColour (int position)
{
    // The position is clamped to 0..5, so a letter past the sixth takes the last colour and a
    // negative position takes the first.
    const juce::Colour colours[] { Theme::accentRose, Theme::accentMustard, Theme::accentSage,
                                   Theme::textPrimary, Theme::accentRose, Theme::accentTeal };
    return colours[juce::jlimit (0, 5, position)];
}

juce::Rectangle<int> letterBox (int width, int k)
{
    // The six 26-pixel steps start 78 pixels left of the centre. On a 600-pixel canvas, letter 0
    // spans x 222..250 and letter 5 spans 352..380. Each 28-pixel box overlaps the next by 2
    // pixels.
    return { width / 2 - 78 + 26 * k, 0, 28, headerHeight };
}

void paintEmblem (juce::Graphics& g, float cx)
{
    // The pot, rim, stem and leaves use fixed y values, so the emblem keeps its size whatever the
    // header height.
    juce::Path pot;
    pot.startNewSubPath (cx - 6.0f, 29.12f);
    pot.lineTo (cx + 6.0f, 29.12f);
    pot.lineTo (cx + 4.0f, 40.88f);
    pot.lineTo (cx - 4.0f, 40.88f);
    pot.closeSubPath();
    g.setColour (Theme::accentRose);
    g.fillPath (pot);

    g.setColour (Theme::accentRose.brighter (0.12f));
    g.fillRoundedRectangle (cx - 7.4f, 26.32f, 14.8f, 3.64f, 2.0f);

    juce::Path stem;
    stem.startNewSubPath (cx, 27.44f);
    // The stem rises from the rim at 27.44 to 19.6, bowed to the left by the control point 2
    // pixels left of cx.
    stem.quadraticTo (cx - 2.0f, 23.52f, cx, 19.6f);
    g.setColour (Theme::accentSage.darker (0.25f));
    g.strokePath (stem, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour (Theme::accentSage);
    // The two leaves grow from different heights on the stem and reach 8 pixels to either side of
    // it.
    g.fillPath (leaf ({ cx, 25.2f }, { cx - 8.0f, 16.24f }));
    g.setColour (Theme::accentSage.brighter (0.1f));
    g.fillPath (leaf ({ cx, 23.52f }, { cx + 8.0f, 14.56f }));
}

void paint (juce::Graphics& g, int w, int h, const juce::Image& icon, const HeaderType& type)
{
    g.fillAll (Theme::background);

    // Clamping to h keeps the header's hairline inside a canvas shorter than the header.
    const int header = juce::jmin (h, headerHeight);
    g.setColour (Theme::surface);
    g.fillRect (0, 0, w, header);
    g.setColour (hairline);
    g.fillRect (0, header - 1, w, 1);

    // An image is drawn at the current colour's opacity, still the hairline's here.
    g.setOpacity (1.0f);
    if (icon.isValid() && ! icon.getBounds().isEmpty())
        g.drawImage (icon, { 16.0f, 12.0f, 32.0f, 32.0f }, juce::RectanglePlacement::centred);

    g.setColour (Theme::textPrimary);
    g.setFont (type.bold (15.0f));
    g.drawText ("Ostrand", juce::Rectangle<int> (56, 0, 220, headerHeight), juce::Justification::centredLeft, true);

    // The emblem's centre is 96 pixels left of the canvas centre. With leaves reaching 8 pixels
    // either side, it ends 10 pixels before letter 0's box, which starts 78 pixels left of centre.
    paintEmblem (g, (float) (w / 2 - 96));

    g.setFont (type.bold (26.0f));
    // The loop stops at the string's terminating null, so the number of letters follows the string
    // while letterColour and letterBox are indexed by k.
    for (int k = 0; wordmark[k] != 0; ++k)
    {
        g.setColour (letterColour (k));
        g.drawText (juce::String::charToString (wordmark[k]), letterBox (w, k), juce::Justification::centred, false);
    }

    g.setColour (Theme::textSecondary);
    g.setFont (type.plain (12.0f));
    // Major and minor of the project version (CMakeLists.txt), e.g. "v1.3".
    const auto version = juce::StringArray::fromTokens (JucePlugin_VersionString, ".", "");
    // The version is split at its dots. StringArray's operator[] gives an empty string for a
    // missing index, so a version with a single part still draws.
    g.drawText ("v" + version[0] + "." + version[1], juce::Rectangle<int> (w - 74, 0, 58, headerHeight), juce::Justification::centredRight, true);

    // The band is clamped like the header: a canvas shorter than the band is covered by it
    // entirely.
    const int band = juce::jmin (h, bottomBandHeight);
    g.setColour (Theme::surface.withAlpha ((juce::uint8) 0x80));
    g.fillRect (0, h - band, w, band);
    g.setColour (hairline);
    g.fillRect (0, h - band, w, 1);
}
}
