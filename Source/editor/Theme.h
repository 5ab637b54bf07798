#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

/** The editor's colours. Every component takes its colours from here; Tendra's look
    (TendraLook) draws the controls, coloured per component, and what pops up over them. */
namespace Theme
{
inline const juce::Colour background { 0xffbeb095 };
inline const juce::Colour surface { 0xffe1d4be };
inline const juce::Colour surfaceRaised { 0xffe8dbc4 };
inline const juce::Colour border { 0xffb89a87 };
inline const juce::Colour textPrimary { 0xff3d2e22 };
inline const juce::Colour textSecondary { 0xff6b5240 };
inline const juce::Colour knobTrack { 0xffc8b59a };
inline const juce::Colour knobIndicator { 0xff3d2e22 };
inline const juce::Colour canvasDark { 0xff211c18 };
inline const juce::Colour accentRose { 0xffa14848 };
inline const juce::Colour accentMustard { 0xffd4a04b };
inline const juce::Colour accentSage { 0xff7c8a5a };
inline const juce::Colour accentTeal { 0xff4e8e7e };
inline const juce::Colour fieldCream { 0xfff3e9d6 };

/** The bottom band behind the effect strip: the surface at half strength over the background. */
inline const juce::Colour stripBand = background.overlaidWith (surface.withAlpha ((juce::uint8) 0x80));

/** Relative luminance of a colour, 0 for black to 1 for white, as WCAG 2 defines it. */
inline float luminance (juce::Colour c)
{
    auto channel = [] (juce::uint8 v)
    {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow ((x + 0.055) / 1.055, 2.4);
    };
    return (float) (0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue()));
}

/** WCAG 2 contrast ratio of two opaque colours, 1 to 21. */
inline float contrast (juce::Colour a, juce::Colour b)
{
    const float la = luminance (a), lb = luminance (b);
    return (juce::jmax (la, lb) + 0.05f) / (juce::jmin (la, lb) + 0.05f);
}

/** How well the panel's own captions read (textSecondary on the background, 3.4 : 1):
    no text on the panel reads fainter. */
inline float captionContrast() { return contrast (textSecondary, background); }

/** colour for text on behind: the colour itself where it reads at least minimum : 1, or
    the lightest darker shade of its hue that does (Colour::darker in steps of 0.05). */
inline juce::Colour readableOn (juce::Colour colour, juce::Colour behind, float minimum)
{
    auto shade = colour;
    for (float amount = 0.05f; contrast (shade, behind) < minimum && amount < 8.0f; amount += 0.05f)
        shade = colour.darker (amount);
    return shade;
}

/** Probe i's colour (0..3), used wherever a probe is drawn or labelled. */
inline juce::Colour probeColour (int i)
{
    const juce::Colour colours[] { accentRose, accentMustard, accentSage, accentTeal };
    return colours[juce::jlimit (0, 3, i)];
}

/** Scan k's colour (0..2). */
inline juce::Colour scanColour (int k)
{
    const juce::Colour colours[] { accentTeal, accentMustard, accentSage };
    return colours[juce::jlimit (0, 2, k)];
}
}
