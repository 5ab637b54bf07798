#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Numbers in text that a saved state or a preset carries. */
namespace NumberText
{
    /** The decimal number at the start of a text, read as String::getDoubleValue reads
        it (leading white space skipped, the rest after the number ignored, no number
        reads as 0, "nan" and "inf" as themselves) but safe for any number of digits:
        an exponent too long for an int overflows JUCE's reader. Too large a number
        reads as an infinity, too small as 0. */
    double read (const juce::String& text);

    /** A number a user typed: as read, when the text (after leading white space and a
        sign) starts with a digit or a point and a digit; nothing otherwise, so that
        "abc", "nan" or an empty box change nothing. Too large a number reads as an
        infinity, for the caller to clamp. */
    std::optional<double> readTyped (const juce::String& text);
}
