#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <vector>

/** The parameter set as data: one row per parameter, in host order. The layout, the
    cached handles, presets and the randomizer all read this one table. */
namespace TendraParams
{
    enum class Kind { floating, toggle, choice, integer };

    struct Definition
    {
        juce::String id;
        juce::String name;
        Kind kind = Kind::floating;
        float start = 0.0f;        // float and integer kinds: lowest plain value
        float end = 1.0f;          // float and integer kinds: highest plain value
        float step = 0.0f;         // float kind: the range's interval
        float skew = 1.0f;         // float kind: 1 is linear
        float defaultValue = 0.0f; // plain value; a choice's item index, a switch's 0 or 1
        juce::StringArray choices; // choice kind only
    };

    /** The 126 definitions in creation order; built once, thread-safe. */
    const std::vector<Definition>& definitions();

    /** The position of the parameter with this identifier, or -1 when none has it. */
    int indexOf (const juce::String& id);

    /** The framework layout built from the table. */
    juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    /** The tree type of the parameter state, also the root tag of saved states. */
    inline const juce::Identifier stateType { "TendraState" };
}
