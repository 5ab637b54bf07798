/*
 * Tests NoteSchedule::read, which loads a standard MIDI file into note events with sample
 * positions at a given rate. MidiScratch writes a juce::MidiFile to a temporary file and can force
 * timecode timing into its header. notesAtTicks builds tracks of 10-tick notes, and noteOnSamples
 * pulls out the note-on positions for comparison.
 */
#include <gtest/gtest.h>

#include "NoteSchedule.h"

namespace
{
constexpr double rate = 48000.0;

// Deletes any file at its path both on construction and on destruction, so each test starts
// without the file and leaves none behind.
struct MidiScratch
{
    MidiScratch() { file.deleteFile(); }
    ~MidiScratch() { file.deleteFile(); }

    void write (juce::MidiFile& midiFile, bool timecode = false) const
    {
        juce::MemoryOutputStream bytes;
        ASSERT_TRUE (midiFile.writeTo (bytes));
        juce::MemoryBlock data = bytes.getMemoryBlock();

        // 25 frames of 40 ticks: 1000 ticks a second. Written by hand into the header's
        // division field, because MidiFile::setSmpteTimeFormat shifts a negative number.
        if (timecode)
        {
            // The two bytes are patched in the serialized data after writeTo, so only the file on
            // disk carries timecode timing.
            data[12] = (char) 0xE7;
            data[13] = (char) 40;
        }

        ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
    }

    juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tendra-notes", ".mid");
};

juce::MidiMessageSequence notesAtTicks (std::initializer_list<double> ticks, int number = 60)
{
    juce::MidiMessageSequence track;
    // Each note-on at tick t gets a note-off 10 ticks later on the same number, so
    // updateMatchedPairs finds a pair for every note.
    for (const double t : ticks)
    {
        track.addEvent (juce::MidiMessage::noteOn (1, number, (juce::uint8) 90), t);
        track.addEvent (juce::MidiMessage::noteOff (1, number), t + 10);
    }
    return track;
}

std::vector<juce::int64> noteOnSamples (const NoteSchedule& schedule)
{
    std::vector<juce::int64> samples;
    for (const auto& e : schedule.events)
        if (e.message.isNoteOn())
            samples.push_back (e.sample);
    return samples;
}

// Rounds seconds to the nearest sample at 48 kHz; for example, at (0.5) is 24000.
juce::int64 at (double seconds) { return std::llround (seconds * rate); }
}

TEST (NoteSchedule, FileTempoMapUnlessATempoIsGiven)
{
    // 90 BPM, then 180 BPM from beat 2; notes on beats 1 and 3 (480 ticks a beat).
    auto track = notesAtTicks ({ 480.0, 1440.0 });
    // Tempo events give microseconds per quarter note: 666667 is 90 BPM and 333333 is 180 BPM,
    // with the change at tick 960.
    track.addEvent (juce::MidiMessage::tempoMetaEvent (666667), 0.0);
    track.addEvent (juce::MidiMessage::tempoMetaEvent (333333), 960.0);
    track.sort();
    track.updateMatchedPairs();

    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote (480);
    midiFile.addTrack (track);
    MidiScratch scratch;
    scratch.write (midiFile);

    NoteSchedule own;
    juce::String error;
    ASSERT_TRUE (own.read (scratch.file, rate, std::nullopt, error)) << error;
    ASSERT_TRUE (own.fileBpm.has_value());
    EXPECT_NEAR (*own.fileBpm, 90.0, 1e-3);
    const auto ownSamples = noteOnSamples (own);
    ASSERT_EQ (ownSamples.size(), 2u);
    // Tick 480 is one beat at 90 BPM, 0.667 s. Tick 1440 is two beats at 90 plus one at 180: 1.333
    // + 0.333 = 1.667 s. Two samples of slack allow for rounding.
    EXPECT_NEAR ((double) ownSamples[0], (double) at (60.0 / 90.0), 2.0);
    EXPECT_NEAR ((double) ownSamples[1], (double) at (2 * 60.0 / 90.0 + 60.0 / 180.0), 2.0);

    NoteSchedule given;
    // A given tempo replaces the file's whole map: at 120 BPM, ticks 480 and 1440 fall at 0.5 s
    // and 1.5 s.
    ASSERT_TRUE (given.read (scratch.file, rate, 120.0, error)) << error;
    EXPECT_EQ (noteOnSamples (given), (std::vector<juce::int64> { at (0.5), at (1.5) }));
    EXPECT_EQ (given.events.size(), 4u); // the note-offs travel too
}

TEST (NoteSchedule, TimecodeFilesKeepTheirSecondsAndTracksMerge)
{
    juce::MidiFile midiFile;
    auto first = notesAtTicks ({ 500.0, 1500.0 }, 60);
    first.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 700.0); // not a note: left out
    first.updateMatchedPairs();
    midiFile.addTrack (first);
    midiFile.addTrack (notesAtTicks ({ 1000.0 }, 72));

    MidiScratch scratch;
    scratch.write (midiFile, true);

    NoteSchedule schedule;
    juce::String error;
    // Ticks here run at 1000 a second, so ticks 500, 1000 and 1500 land at 0.5, 1.0 and 1.5 s
    // whatever tempo is passed, and fileBpm stays empty. The second track's note falls between the
    // first track's two, which shows the tracks are merged in time order.
    ASSERT_TRUE (schedule.read (scratch.file, rate, 200.0, error)) << error;
    EXPECT_FALSE (schedule.fileBpm.has_value());
    EXPECT_EQ (noteOnSamples (schedule), (std::vector<juce::int64> { at (0.5), at (1.0), at (1.5) }));

    for (const auto& e : schedule.events)
        EXPECT_TRUE (e.message.isNoteOnOrOff());
}

TEST (NoteSchedule, UnreadableFilesSayWhy)
{
    MidiScratch scratch;
    NoteSchedule schedule;
    juce::String error;

    // The scratch file does not exist yet, so the first read fails when opening the file. A text
    // file that starts with the header tag then fails when parsing instead.
    EXPECT_FALSE (schedule.read (scratch.file, rate, std::nullopt, error));
    EXPECT_TRUE (error.startsWith ("cannot read the MIDI file: ")) << error;

    scratch.file.replaceWithText ("MThd but not really");
    EXPECT_FALSE (schedule.read (scratch.file, rate, std::nullopt, error));
    EXPECT_TRUE (error.startsWith ("not a standard MIDI file: ")) << error;
}
