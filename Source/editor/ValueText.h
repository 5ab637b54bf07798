#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** How the window writes the values of its knobs and sliders: a short name and the
    value with its unit and as many digits as the control can set ("Cutoff 1.80 kHz",
    "Flow 0.62", "P2 Depth -0.40"). The value popups and the modulation readout write
    with it. The parameters' own text, which hosts show, is theirs and stays as it is. */
namespace ValueText
{
    enum class Unit
    {
        number,       // 0.62
        fine,         // 0.0545: feed and kill, set in ten-thousandths
        signedNumber, // +0.40, -0.40, 0.00: depths, bend, pan
        hertz,        // 800 Hz, 1.80 kHz
        signedHertz,  // +12.5 Hz
        rate,         // 0.18 Hz, 0.005 Hz: a scan's cycles a second
        milliseconds, // 350 ms, 2.5 ms
        percent,      // 25 %
        decibels,     // -3.5 dB
        gain          // x1.00: the Volume factor
    };

    struct Format
    {
        juce::String name;
        Unit unit;
    };

    /** The name and unit of a parameter shown by a knob or slider; none for the others. */
    std::optional<Format> formatOf (const juce::String& parameterId);

    /** A plain value in a unit: "1.80 kHz". */
    juce::String value (Unit, float plain);

    /** A parameter's plain value in its unit, a number where it has none. */
    juce::String value (const juce::String& parameterId, float plain);

    /** "Cutoff 1.80 kHz"; a parameter without a format takes fallbackName. */
    juce::String nameAndValue (const juce::String& parameterId, float plain, const juce::String& fallbackName = {});

    /** "+0.21", "-0.05", "0.00". */
    juce::String signedNumber (float value, int decimals);
}
