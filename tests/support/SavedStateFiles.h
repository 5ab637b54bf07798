#pragma once

#include "presets/UserPresets.h"

#include <juce_core/juce_core.h>

/** The saved states of tests/state/saved-states: blocks as hosts store them (*.state) and
    preset files (*.tendrapreset), each loadable one with its sound fingerprint beside it
    (<file name>.fingerprint). */
namespace SavedStateFiles
{
inline juce::File folder() { return juce::File (TENDRA_SAVED_STATES_DIR); }

inline bool isPresetFile (const juce::File& file) { return file.hasFileExtension (UserPresets::fileSuffix); }

/** Every state and preset file under root, sorted by path. */
inline juce::Array<juce::File> all (const juce::File& root = folder())
{
    juce::Array<juce::File> files;

    for (const auto& file : root.findChildFiles (juce::File::findFiles, true))
        if (file.hasFileExtension (".state") || isPresetFile (file))
            files.add (file);

    files.sort();
    return files;
}

inline juce::File fingerprintOf (const juce::File& state) { return state.getSiblingFile (state.getFileName() + ".fingerprint"); }

/** The bytes a host would hand back, or a preset file read as the preset menu reads it
    (a file the menu refuses gives an empty block). */
inline juce::MemoryBlock read (const juce::File& file)
{
    juce::MemoryBlock block;

    if (isPresetFile (file))
    {
        juce::String error;
        if (! UserPresets::read (file, block, error))
            block.reset();
    }
    else
    {
        file.loadFileAsData (block);
    }

    return block;
}
}
