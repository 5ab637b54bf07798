#pragma once

#include <juce_core/juce_core.h>

/** Where Tendra keeps the user's own files, as Linux puts them: settings under
    $XDG_CONFIG_HOME/Tendra, data (presets) under $XDG_DATA_HOME/Tendra; a variable that
    is unset, empty or not an absolute path counts as unset (~/.config, ~/.local/share). */
namespace UserFolders
{
    juce::File settings();
    juce::File data();

    /** Replaces file by text as one step: written under a temporary name beside it,
        then renamed over it, so a crash never leaves half a file. Creates the folder.
        Returns an error text, empty on success. */
    juce::String writeWhole (const juce::File& file, const juce::String& text);
    juce::String writeWhole (const juce::File& file, const juce::MemoryBlock& bytes);
}
