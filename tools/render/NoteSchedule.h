#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

/** The notes of a standard MIDI file at sample positions, for an offline render. */
struct NoteSchedule
{
    struct Event
    {
        juce::int64 sample = 0;
        juce::MidiMessage message;
    };

    std::vector<Event> events;     // note-ons and note-offs of every track, by sample
    std::optional<double> fileBpm; // the file's first tempo, if it has one

    /** Reads file. With a tempo given and a file counted in beats, beat b lands at
        b * 60 / bpm seconds; otherwise the file's own tempo map (or its SMPTE time)
        places the notes. Returns false with a one-line reason when the file cannot be
        read or is no standard MIDI file. */
    bool read (const juce::File& file, double sampleRate, std::optional<double> bpm, juce::String& error);
};
