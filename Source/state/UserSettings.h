#pragma once

#include <juce_core/juce_core.h>

#include "state/MidiMap.h"
#include "state/UserFolders.h"

/** The user's settings for every Tendra window and instance: the window's scale and
    the default MIDI mappings, kept in settings.xml in the settings folder. A missing file means the defaults; a damaged or
    foreign one means the defaults too, is reported, and is never written over. */
namespace UserSettings
{
    constexpr double smallestScale = 0.75;
    constexpr double largestScale = 2.0;

    struct Settings
    {
        double windowScale = 1.0;
        MidiMap midiMappings; // what a new instance, or a state without mappings, starts with
        juce::String problem; // why the file could not be used; empty when it could (or was missing)
    };

    juce::File file();

    /** Reads the file; never fails. */
    Settings load();

    /** Remembers the window's scale (limited to 0.75..2), keeping anything else the file
        holds. Returns an error text, empty on success; a damaged or foreign file is left
        as it is and reported. */
    juce::String saveWindowScale (double scale);

    /** Keeps the mappings as the defaults, keeping anything else the file holds; as
        saveWindowScale for a damaged or foreign file. */
    juce::String saveMidiMappings (const MidiMap&);
}
