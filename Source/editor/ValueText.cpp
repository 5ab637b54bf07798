/*
 * Turns a parameter's plain value into the short text the window shows. A table built on first use
 * maps each knob or slider parameter ID to a caption and a Unit. formatOf looks an ID up, the
 * value overload for a Unit writes the number with that unit's digits and suffix, and the ID
 * overloads combine the two. IDs the table lacks fall back to a plain two-decimal number.
 */
#include "editor/ValueText.h"

#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

#include <cmath>
#include <map>

namespace ValueText
{
namespace
{
const std::map<juce::String, Format>& formats()
{
    // The lambda runs once, on the first call; a function-local static is initialised only once
    // even when threads call at the same time. The per-probe, per-edge and per-scan captions count
    // from 1, so probe 0 is "P1 Depth".
    static const std::map<juce::String, Format> table = []
    {
        namespace id = ParamId;
        std::map<juce::String, Format> t {
            { id::feed, { "Feed", Unit::fine } },
            { id::kill, { "Kill", Unit::fine } },
            { id::flow, { "Flow", Unit::number } },
            { id::mix, { "Mix", Unit::percent } },
            { id::outputGain, { "Gain", Unit::decibels } },
            { id::morph, { "Morph", Unit::number } },
            { id::proxRange, { "Prox Range", Unit::number } },
            { id::proxDepth, { "Prox Depth", Unit::signedNumber } },
            { id::envSense, { "Sense", Unit::number } },
            { id::envAttack, { "Attack", Unit::milliseconds } },
            { id::envRelease, { "Release", Unit::milliseconds } },
            { id::envDepth, { "Env Depth", Unit::signedNumber } },
            { id::reactAmount, { "Amount", Unit::number } },
            { id::rain, { "Rain", Unit::number } },
            { id::filtCutoff, { "Cutoff", Unit::hertz } },
            { id::filtReso, { "Reso", Unit::number } },
            { id::filtMorph, { "Morph", Unit::number } },
            { id::grainSize, { "Size", Unit::milliseconds } },
            { id::grainDensity, { "Density", Unit::number } },
            { id::grainSpread, { "Spread", Unit::number } },
            { id::grainMix, { "Mix", Unit::percent } },
            { id::shiftHz, { "Shift", Unit::signedHertz } },
            { id::shiftMix, { "Mix", Unit::percent } },
            { id::delayTime, { "Time", Unit::milliseconds } },
            { id::delayFeedback, { "Feedback", Unit::percent } },
            { id::delayMix, { "Delay Mix", Unit::percent } },
            { id::reverbSize, { "Reverb", Unit::number } },
            { id::reverbMix, { "Reverb Mix", Unit::percent } },
            { id::stereoWidth, { "Width", Unit::number } },
            { id::stereoPan, { "Pan", Unit::signedNumber } },
        };

        for (int i = 0; i < TendraMod::numProbes; ++i)
            t[id::probeDepth (i)] = { "P" + juce::String (i + 1) + " Depth", Unit::signedNumber };

        for (int e = 0; e < TendraMod::numEdges; ++e)
        {
            t[id::edgeBend (e)] = { "Edge " + juce::String (e + 1) + " Bend", Unit::signedNumber };
            t[id::edgeDepth (e)] = { "Edge " + juce::String (e + 1) + " Depth", Unit::signedNumber };
        }

        for (int k = 0; k < TendraMod::numScans; ++k)
        {
            t[id::scanRate (k)] = { "S" + juce::String (k + 1) + " Rate", Unit::rate };
            t[id::scanDepth (k)] = { "S" + juce::String (k + 1) + " Depth", Unit::signedNumber };
        }

        return t;
    }();

    return table;
}
}

std::optional<Format> formatOf (const juce::String& parameterId)
{
    // The Format is returned as a copy, so the caller keeps no reference into the table.
    const auto found = formats().find (parameterId);
    if (found == formats().end())
        return std::nullopt;
    return found->second;
}

juce::String signedNumber (float value, int decimals)
{
    // The sign is decided apart from the digits, from the magnitude's text: -0.004 at two decimals
    // gives "0.00" and stays unsigned, while -0.05 gives "-0.05".
    const auto digits = juce::String (std::abs (value), decimals);

    // A value that rounds to zero has no sign.
    if (digits.containsOnly ("0."))
        return digits;

    return (value < 0.0f ? "-" : "+") + digits;
}

juce::String value (Unit unit, float plain)
{
    switch (unit)
    {
        case Unit::fine:         return juce::String (plain, 4);
        case Unit::signedNumber: return signedNumber (plain, 2);
        // The switch sits at 999.5, where the whole-hertz text would round to 1000: 999.4 gives
        // "999 Hz", 999.6 gives "1.00 kHz".
        case Unit::hertz:
            return plain >= 999.5f ? juce::String (plain / 1000.0f, 2) + " kHz" : juce::String (juce::roundToInt (plain)) + " Hz";
        case Unit::signedHertz:  return signedNumber (plain, 1) + " Hz";
        // Rates under 0.095 take a third decimal, so 0.005 shows as "0.005 Hz" instead of being
        // lost in two decimals.
        case Unit::rate:         return juce::String (plain, plain < 0.095f ? 3 : 2) + " Hz";
        case Unit::milliseconds:
            // Below 9.95 one decimal is kept, so 2.5 gives "2.5 ms". From 9.95 on, the one-decimal
            // text would read 10.0 or more, so whole milliseconds are written: 9.96 gives "10 ms".
            return (plain < 9.95f ? juce::String (plain, 1) : juce::String (juce::roundToInt (plain))) + " ms";
        // plain is a fraction: 0.25 gives "25 %".
        case Unit::percent:      return juce::String (juce::roundToInt (plain * 100.0f)) + " %";
        case Unit::decibels:     return signedNumber (plain, 1) + " dB";
        case Unit::gain:         return juce::String (juce::CharPointer_UTF8 ("\xc3\x97")) + juce::String (plain, 2);
        case Unit::number:       break;
    }

    // Unit::number ends here: two decimals, no suffix.
    return juce::String (plain, 2);
}

juce::String value (const juce::String& parameterId, float plain)
{
    const auto format = formatOf (parameterId);
    return value (format ? format->unit : Unit::number, plain);
}

juce::String nameAndValue (const juce::String& parameterId, float plain, const juce::String& fallbackName)
{
    const auto format = formatOf (parameterId);
    // With no format and the default empty fallbackName, the text starts with a space.
    return (format ? format->name : fallbackName) + " " + value (format ? format->unit : Unit::number, plain);
}
}
