/*
 * Reads a MIDI file into note events at sample positions, gathered from all tracks and sorted by
 * sample, and records the file's first tempo.
 */
#include "NoteSchedule.h"

#include <algorithm>
#include <cmath>

bool NoteSchedule::read (const juce::File& file, double sampleRate, std::optional<double> bpm, juce::String& error)
{
    juce::FileInputStream in (file);

    if (! in.openedOk())
    {
        error = "cannot read the MIDI file: " + file.getFullPathName();
        return false;
    }

    juce::MidiFile midiFile;

    if (! midiFile.readFrom (in))
    {
        error = "not a standard MIDI file: " + file.getFullPathName();
        return false;
    }

    juce::MidiMessageSequence tempos;
    midiFile.findAllTempoEvents (tempos);

    if (tempos.getNumEvents() > 0)
        if (const double secondsPerQuarter = tempos.getEventPointer (0)->message.getTempoSecondsPerQuarterNote(); secondsPerQuarter > 0.0)
            fileBpm = 60.0 / secondsPerQuarter;

    const int ticksPerQuarter = midiFile.getTimeFormat();
    // A negative time format means SMPTE timing, so such files are converted to seconds even when
    // a tempo is given.
    const bool inBeatsAtGivenTempo = bpm.has_value() && ticksPerQuarter > 0;

    if (! inBeatsAtGivenTempo)
        midiFile.convertTimestampTicksToSeconds();

    events.clear();

    for (int t = 0; t < midiFile.getNumTracks(); ++t)
    {
        for (const auto* holder : *midiFile.getTrack (t))
        {
            if (! holder->message.isNoteOnOrOff())
                continue;

            const double stamp = holder->message.getTimeStamp();
            // At 480 ticks per quarter and 120 bpm, tick 960 is 960 / 480 * 60 / 120 = 1 s, sample
            // 48000 at 48 kHz; negative times clamp to sample 0.
            const double seconds = inBeatsAtGivenTempo ? stamp / ticksPerQuarter * 60.0 / *bpm : stamp;
            events.push_back ({ (juce::int64) std::llround (std::max (0.0, seconds) * sampleRate), holder->message });
        }
    }

    // Stable, so events on the same sample keep the order they were read in.
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) { return a.sample < b.sample; });
    return true;
}
