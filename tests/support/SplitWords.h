#pragma once

#include <juce_core/juce_core.h>

/** Splits a command line at spaces; double quotes group words and are dropped. */
inline juce::StringArray splitWords (const juce::String& line)
{
    auto tokens = juce::StringArray::fromTokens (line, " ", "\"");

    for (auto& token : tokens)
        token = token.unquoted();

    return tokens;
}
