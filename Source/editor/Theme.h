#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's colours. Every component takes its colours from here; the
    framework's default look-and-feel draws the controls, coloured per component. */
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
