#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** The user's own presets: one file per preset, <name>.tendrapreset, in the Presets
    folder of the user's data folder, each holding exactly the bytes of a saved state (a
    state file saved by the standalone copied in becomes a preset). The folder is read
    anew on every listing, so presets copied in by hand appear. */
namespace UserPresets
{
    constexpr int maxNameLength = 64;
    inline constexpr const char* fileSuffix = ".tendrapreset";

    struct Entry
    {
        juce::String name;
        juce::File file;
    };

    juce::File folder();

    /** Every preset file in the folder, by name, letter case aside; other files are ignored. */
    std::vector<Entry> list();

    /** The preset of that name (letter case aside), if there is one. */
    std::optional<Entry> find (const juce::String& name);

    /** Why a name cannot be a preset's (empty, too long, a path separator, a control
        character, a leading dot); empty when it can. */
    juce::String checkName (const juce::String& name);

    juce::File fileFor (const juce::String& name);

    /** Writes state as the preset named name, replacing one of that name, as one step
        (a temporary file renamed). Returns an error text, empty on success. */
    juce::String save (const juce::String& name, const juce::MemoryBlock& state);

    /** Reads a preset file into state when it holds a Tendra state; otherwise an error
        naming the file, and the file is left as it is. */
    bool read (const juce::File& file, juce::MemoryBlock& state, juce::String& error);
}
