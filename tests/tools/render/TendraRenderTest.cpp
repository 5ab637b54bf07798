/*
 * Exercises the tendra-render command line in-process: each test writes its own audio, MIDI and
 * state files into a fresh temporary folder, runs TendraRender::run on a command line, and checks
 * the exit status, the printed text and the files written. The strongest checks compare a render
 * sample for sample with a TendraAudioProcessor driven by driveDirectly, which feeds it the same
 * block sizes, notes at their sample positions and one tempo. SetUp creates the folder and
 * TearDown deletes it, so every name given to file() or written into a command line resolves
 * inside it. Failure cases also use filesInDir to prove that a failed run creates nothing.
 */
#include <gtest/gtest.h>

#include "support/SplitWords.h"

#include "TendraRender.h"
#include "editor/FieldColourMap.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include "presets/TendraPresets.h"
#include "presets/UserPresets.h"
#include "processor/PluginProcessor.h"
#include "support/SignalMeasure.h"
#include "support/StateHelpers.h"
#include "support/TestTransport.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

#include <cmath>
#include <regex>
#include <set>
#include <sstream>

// tendra-render run in-process on files the tests write themselves.

namespace
{
// Resolution of the MIDI files the tests write: a note's beat times 480 gives its tick, so beat
// 0.5 lands at tick 240 and beat 1.25 at tick 600.
constexpr int ticksPerQuarter = 480;

// Deterministic test signal: a sine at 220 Hz on channel 0 and 330 Hz on channel 1 (220 + 110 per
// channel), plus a noise term hashed from index and channel, so two renders of it can be compared
// bit for bit.
float signal (int channel, int index, double rate)
{
    // Unsigned arithmetic wraps modulo 2^32, so the hash is defined for every index; its top 24
    // bits, divided by 2^24, give a value in [0, 1) that is then centred and scaled to at most
    // 0.075 either way.
    const auto hash = (juce::uint32) (index * 2654435761u + (juce::uint32) channel * 40503u);
    const double t = index / rate;
    return (float) (0.35 * std::sin (juce::MathConstants<double>::twoPi * (220.0 + 110.0 * channel) * t)
                    + 0.15 * ((double) (hash >> 8) / 16777216.0 - 0.5));
}

// Same arguments always give the same buffer, which lets a test rebuild the input it wrote to disk
// instead of reading it back.
juce::AudioBuffer<float> makeSignal (int channels, int length, double rate)
{
    juce::AudioBuffer<float> buffer (channels, length);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, signal (ch, i, rate));

    return buffer;
}

// A note by beat and MIDI number; both writeNotes and driveDirectly hold each note for a quarter
// beat, so their note-offs match.
struct Note
{
    double beat;
    int number;
};

// At velocity 64 a note lands at y = 0.5: notes 54 and 78 paint right under the probes of
// "Drift Filter" (x = 0.3 and 0.7), so where a note lands in time shows in the sound.
constexpr juce::uint8 velocity = 64;
// Five notes over three beats; the last one ends at beat 3, so short renders at slow tempos leave
// some notes outside the render.
const std::vector<Note> someNotes { { 0.0, 54 }, { 0.5, 78 }, { 1.25, 54 }, { 2.0, 66 }, { 2.75, 78 } };

// Fixture owning one temporary folder per test; its helpers write inputs into it and read outputs
// back from it.
class RenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // getNonexistentChildFile picks an unused name, so folders from other runs cannot collide
        // with this one; the ASSERT stops the test if it cannot be created.
        dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tendra-render-test", "", false);
        ASSERT_TRUE (dir.createDirectory());
    }

    void TearDown() override { dir.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return dir.getChildFile (name); }

    // Picks the format from the extension (FLAC, AIFF, otherwise WAV) and writes the buffer at the
    // given rate and bit depth.
    juce::File writeAudio (const juce::String& name, const juce::AudioBuffer<float>& audio, double rate, int bits)
    {
        const auto target = file (name);
        target.deleteFile(); // an output stream appends to an existing file
        std::unique_ptr<juce::AudioFormat> format;

        if (target.hasFileExtension ("flac"))
            format = std::make_unique<juce::FlacAudioFormat>();
        else if (target.hasFileExtension ("aiff"))
            format = std::make_unique<juce::AiffAudioFormat>();
        else
            format = std::make_unique<juce::WavAudioFormat>();

        auto stream = std::make_unique<juce::FileOutputStream> (target);
        // Once created, the writer owns the stream, so the unique_ptr gives it up only then; if
        // creation fails the unique_ptr still deletes the stream.
        std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream.get(), rate, (unsigned int) audio.getNumChannels(), bits, {}, 0));
        EXPECT_NE (writer, nullptr) << name;

        if (writer != nullptr)
        {
            stream.release();
            writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
        }

        // The writer is destroyed when this function returns, which finishes the file before any
        // render reads it.
        return target;
    }

    // Writes one track: a tempo event at tick 0 in microseconds per quarter (60e6 / 120 = 500000
    // at 120 bpm), then each note on at beat × 480 ticks and off 120 ticks later, e.g. beat 1.25
    // plays from 600 to 720.
    juce::File writeNotes (const juce::String& name, double bpm, const std::vector<Note>& notes)
    {
        juce::MidiMessageSequence track;
        track.addEvent (juce::MidiMessage::tempoMetaEvent ((int) std::lround (60.0e6 / bpm)), 0.0);

        for (const auto& n : notes)
        {
            track.addEvent (juce::MidiMessage::noteOn (1, n.number, velocity), n.beat * ticksPerQuarter);
            track.addEvent (juce::MidiMessage::noteOff (1, n.number), (n.beat + 0.25) * ticksPerQuarter);
        }

        // Links each note-on to its note-off before the track is written.
        track.updateMatchedPairs();
        juce::MidiFile midiFile;
        midiFile.setTicksPerQuarterNote (ticksPerQuarter);
        midiFile.addTrack (track);

        const auto target = file (name);
        // Removed first for the same reason as in writeAudio: FileOutputStream would append to an
        // existing file.
        target.deleteFile();
        juce::FileOutputStream out (target);
        EXPECT_TRUE (midiFile.writeTo (out));
        return target;
    }

    // registerBasicFormats makes WAV, AIFF and FLAC readable; the result is null for a missing or
    // unreadable file.
    static std::unique_ptr<juce::AudioFormatReader> open (const juce::File& f)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (f));
    }

    // Reads the whole file into a fresh buffer; an unreadable file gives an empty buffer, which
    // then fails differingSamples' size check against any non-empty buffer.
    static juce::AudioBuffer<float> readAudio (const juce::File& f)
    {
        auto reader = open (f);

        if (reader == nullptr)
            return {};

        juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        return audio;
    }

    // What one run of the tool produced: its exit status and everything it printed on each stream.
    struct Outcome
    {
        int status;
        std::string out, err;
    };

    // The line goes through splitWords, which the tests rely on to keep quoted names such as
    // "Granular Cloud" as one word; dir is passed so relative names in the line refer to the test
    // folder.
    Outcome render (const juce::String& line, bool progressBar = false)
    {
        std::ostringstream out, err;
        const int status = TendraRender::run (splitWords (line), out, err, progressBar, dir);
        return { status, out.str(), err.str() };
    }

    /** The folder's files, by name: a failed run must leave nothing new behind. */
    juce::StringArray filesInDir() const
    {
        juce::StringArray names;
        // Only files directly in the folder count; the sort makes the comparison independent of
        // the order the file system lists them in.
        for (const auto& f : dir.findChildFiles (juce::File::findFiles, false))
            names.add (f.getFileName());
        names.sort (false);
        return names;
    }

    // Created by SetUp, deleted with everything in it by TearDown.
    juce::File dir;
};

// The processor driven directly, as the renderer promises to drive it: the same blocks,
// notes at their samples, one tempo. Control changes are collected with their samples.
struct DirectRun
{
    // The whole render, input length plus tail, one channel per input channel.
    juce::AudioBuffer<float> audio;
    // Each controller the processor left in a block's MIDI, with its absolute sample (block start
    // plus offset), in block order.
    std::vector<std::pair<juce::int64, juce::MidiMessage>> controlChanges;
};

// A play head that reports only a tempo, with no position or playing state, for runs that need no
// transport.
struct TempoOnly : juce::AudioPlayHead
{
    explicit TempoOnly (double b) : bpm (b) {}
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        return info;
    }
    double bpm;
};

// With a transport of the caller's, the processor is already set up and keeps playing:
// the run goes on from where the transport stands, moving it along.
DirectRun driveDirectly (TendraAudioProcessor& p, const juce::AudioBuffer<float>& input, int tail, int block, double rate,
                         double bpm, const std::vector<Note>& notes, TestTransport* transport = nullptr)
{
    const int channels = input.getNumChannels();
    // head lives on this stack frame, which is why it is detached again before the function
    // returns.
    TempoOnly head (bpm);

    // Without a caller's transport the processor is set up here: a mono or stereo layout matching
    // the input, then rate, block size and prepareToPlay, in that order.
    if (transport == nullptr)
    {
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        p.setBusesLayout (layout);

        p.setPlayHead (&head);
        p.setRateAndBufferSizeDetails (rate, block);
        p.prepareToPlay (rate, block);
    }

    std::vector<std::pair<juce::int64, juce::MidiMessage>> events;
    for (const auto& n : notes)
    {
        // Beat to sample: beat × 60 / bpm seconds × rate, e.g. beat 0.5 at 96 bpm and 48 kHz lands
        // on sample 15000; the note-off follows a quarter beat later.
        events.push_back ({ std::llround (n.beat * 60.0 / bpm * rate), juce::MidiMessage::noteOn (1, n.number, velocity) });
        events.push_back ({ std::llround ((n.beat + 0.25) * 60.0 / bpm * rate), juce::MidiMessage::noteOff (1, n.number) });
    }

    // Stable, so events on the same sample reach the block in the order the notes list them.
    std::stable_sort (events.begin(), events.end(), [] (auto& a, auto& b) { return a.first < b.first; });

    const int total = input.getNumSamples() + tail;
    DirectRun run;
    run.audio.setSize (channels, total);
    run.audio.clear();

    // The last block may be short: 90000 + 14400 samples in blocks of 256 leave 208 samples for
    // the final block.
    for (int start = 0; start < total; start += block)
    {
        const int n = std::min (block, total - start);
        juce::AudioBuffer<float> buffer (channels, n);
        buffer.clear();

        // Blocks past the end of the input stay silent, which is the tail; a block straddling the
        // end copies only the samples that remain.
        for (int ch = 0; ch < channels; ++ch)
            if (start < input.getNumSamples())
                buffer.copyFrom (ch, 0, input, ch, start, std::min (n, input.getNumSamples() - start));

        juce::MidiBuffer midi;
        // Each event goes to the block holding its sample, at its offset within the block; an
        // event at or after the total length is never sent.
        for (const auto& [sample, message] : events)
            if (sample >= start && sample < start + n)
                midi.addEvent (message, (int) (sample - start));

        p.processBlock (buffer, midi);

        // Moved after each block, so the next block sees the position a host would report.
        if (transport != nullptr)
            transport->position += n;

        // The processor may write into midi, so controllers are collected from it after
        // processBlock rather than from the events sent in.
        for (const auto event : midi)
            if (event.getMessage().isController())
                run.controlChanges.push_back ({ start + event.samplePosition, event.getMessage() });

        for (int ch = 0; ch < channels; ++ch)
            run.audio.copyFrom (ch, start, buffer, ch, 0, n);
    }

    // Clears the play head so the processor does not keep a pointer to head or to the caller's
    // transport once the run is over.
    p.setPlayHead (nullptr);
    return run;
}

// Returns -1 when the shapes differ, otherwise the count of samples that are not exactly equal; 0
// means the two buffers are bit-identical.
int differingSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return -1;

    int differing = 0;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            differing += a.getSample (ch, i) != b.getSample (ch, i) ? 1 : 0;

    return differing;
}
}

TEST_F (RenderTest, RendersAFileWithAPresetAndNotes)
{
    const double rate = 48000.0;
    // The tail of 0.5 s adds 24000 samples at 48 kHz, so the render must hold 96000.
    const auto input = makeSignal (2, 72000, rate); // 1.5 s
    writeAudio ("in.wav", input, rate, 24);
    writeNotes ("notes.mid", 120.0, someNotes);

    const auto outcome = render ("--preset \"Granular Cloud\" --midi notes.mid --tail 0.5 --field-png field.png in.wav out.wav");
    ASSERT_EQ (outcome.status, TendraRender::exitOk) << outcome.err;
    EXPECT_EQ (outcome.err, "");
    EXPECT_NE (outcome.out.find ("peak "), std::string::npos) << outcome.out;
    EXPECT_NE (outcome.out.find ("RMS "), std::string::npos) << outcome.out;

    auto reader = open (file ("out.wav"));
    ASSERT_NE (reader, nullptr);
    // The output keeps the input's channel count, rate and 24-bit depth, as the asserts below
    // show.
    EXPECT_EQ (reader->lengthInSamples, 72000 + 24000);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->sampleRate, rate);
    EXPECT_EQ (reader->bitsPerSample, 24u);

    const auto output = readAudio (file ("out.wav"));
    float peak = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            ASSERT_TRUE (std::isfinite (output.getSample (ch, i)));
            peak = std::max (peak, std::abs (output.getSample (ch, i)));
        }
    // A peak above 0.05 shows the render is not silent.
    EXPECT_GT (peak, 0.05f);

    const auto picture = juce::ImageFileFormat::loadFrom (file ("field.png"));
    ASSERT_TRUE (picture.isValid());
    // The picture holds one pixel per field cell.
    EXPECT_EQ (picture.getWidth(), ReactionDiffusion::width);
    EXPECT_EQ (picture.getHeight(), ReactionDiffusion::height);

    std::set<juce::uint32> colours;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            colours.insert (picture.getPixelAt (x, y).getARGB());
    EXPECT_GT (colours.size(), 10u); // a pattern, not a flat picture

    // The exact list shows no temporary or extra files are left beside the outputs.
    EXPECT_EQ (filesInDir(), juce::StringArray ({ "field.png", "in.wav", "notes.mid", "out.wav" }));
}

TEST_F (RenderTest, OutputEqualsTheProcessorDrivenWithTheSameBlocks)
{
    // A preset by name, or the same preset with its delay synced to the tempo, as a
    // state file: there the tempo, too, shows in the sound.
    struct Case { const char* preset; bool syncedDelay; int channels; double rate; int block; double bpm; int length; double tail; };
    // The first case ends on a short block; the second is mono at 44.1 kHz with no tail, so 30000
    // samples in 300 blocks of 100; the third goes through a state file at 96 kHz.
    const Case cases[] = {
        { "Drift Filter", false, 2, 48000.0, 256, 96.0, 90000, 0.3 }, // notes under the probes; the last block is short
        { "Mitosis Stutter", false, 1, 44100.0, 100, 140.0, 30000, 0.0 },
        { "Tidal Reverb", true, 2, 96000.0, 1024, 90.0, 70000, 0.1 },
    };

    for (const auto& c : cases)
    {
        const auto setUp = [&] (TendraAudioProcessor& p)
        {
            // findPreset turns the name into the preset index the processor applies.
            p.applyPreset (TendraRender::findPreset (c.preset));

            if (c.syncedDelay)
            {
                p.setParam (ParamId::delaySync, 1.0f);
                p.setParam (ParamId::delayDiv, TendraMod::eighthNote);
                p.setParam (ParamId::delayMix, 0.5f);
            }
        };

        juce::String patch = "--preset \"" + juce::String (c.preset) + "\"";

        // The preset with the synced delay becomes a state file, and the command line switches
        // from --preset to --state.
        if (c.syncedDelay)
        {
            TendraAudioProcessor p;
            setUp (p);
            const auto block = StateHelpers::save (p);
            file ("patch.state").replaceWithData (block.getData(), block.getSize());
            patch = "--state patch.state";
        }

        const auto input = makeSignal (c.channels, c.length, c.rate);
        writeAudio ("in.wav", input, c.rate, 32);
        // The file says 120 bpm, but --bpm overrides it, and driveDirectly uses c.bpm to match.
        writeNotes ("notes.mid", 120.0, someNotes); // played at the given tempo, not the file's

        const auto outcome = render (patch + " --midi notes.mid --float --field-png field.png --block " + juce::String (c.block)
                                     + " --bpm " + juce::String (c.bpm) + " --tail " + juce::String (c.tail) + " in.wav out.wav");
        ASSERT_EQ (outcome.status, 0) << c.preset << ": " << outcome.err;

        TendraAudioProcessor direct;
        setUp (direct);
        // Tail in samples: 0.3 s at 48 kHz is 14400, 0.1 s at 96 kHz is 9600.
        const int tail = (int) std::llround (c.tail * c.rate);
        const auto expected = driveDirectly (direct, input, tail, c.block, c.rate, c.bpm, someNotes);

        const auto rendered = readAudio (file ("out.wav"));
        EXPECT_EQ (differingSamples (rendered, expected.audio), 0) << c.preset;
        // Notes starting before the render ends: at 140 bpm and 44.1 kHz a beat is 18900 samples,
        // so notes at 0, 9450 and 23625 fall inside 30000 and the one at 37800 does not, giving 3.
        const auto inRender = std::count_if (someNotes.begin(), someNotes.end(), [&] (const Note& n)
                                             { return n.beat * 60.0 / c.bpm * c.rate < c.length + tail; });
        EXPECT_GT (inRender, 1) << c.preset;

        // Every note in the render painted once, besides the drops the preset's rain let fall
        // (the same without notes: rain follows the ticks alone).
        TendraAudioProcessor dry;
        setUp (dry);
        driveDirectly (dry, input, tail, c.block, c.rate, c.bpm, {});
        // The same patch driven without notes gives the rain's share, so the difference must be
        // exactly one paint per note that fell inside the render.
        EXPECT_EQ (direct.injectCount.load(), inRender + dry.injectCount.load()) << c.preset;

        // The picture is the field at the end, cell for cell in the editor's colours.
        const auto picture = juce::ImageFileFormat::loadFrom (file ("field.png"));
        ASSERT_TRUE (picture.isValid()) << c.preset;
        std::vector<float> shown;
        // Cells come out in row-major order, so cell (column, row) sits at row × width + column.
        direct.fieldDisplay.copyTo (shown);
        int wrongPixels = 0;
        for (int row = 0; row < ReactionDiffusion::height; ++row)
            for (int column = 0; column < ReactionDiffusion::width; ++column)
                wrongPixels += picture.getPixelAt (column, row)
                                       != FieldColourMap::colourFor (shown[(size_t) (row * ReactionDiffusion::width + column)])
                                   ? 1 : 0;
        EXPECT_EQ (wrongPixels, 0) << c.preset;
    }
}

// With "Restart on Play" a render is what a host plays from the start of its song, however
// long the transport stood still before and whatever was painted into the field then:
// the field starts from snapshot A, or from the patch's seed, in both.
TEST_F (RenderTest, WithRestartOnPlayARenderIsAHostsPlayback)
{
    // 60000 samples plus a 0.5 s tail at 48 kHz give 84000 rendered samples.
    constexpr double rate = 48000.0, bpm = 100.0, tail = 0.5;
    constexpr int block = 256, length = 60000;

    // Both ways the field can start: from the patch's reseed, and from snapshot A.
    for (const bool snapshotA : { false, true })
    {
        TendraAudioProcessor patch;
        patch.applyPreset (TendraRender::findPreset ("Granular Cloud"));
        patch.setParam (ParamId::shiftEnable, 1.0f);
        patch.setParam (ParamId::probeTarget (1), TendraMod::freqShift);
        patch.setParam (ParamId::probeDepth (1), 0.7f);
        patch.setParam (ParamId::restartOnPlay, 1.0f);
        // A fixed seed, taken into the patch before its state is saved, so render and host start
        // from the same field.
        patch.reseed.raise (31337);
        StateHelpers::takeRequests (patch);

        if (snapshotA)
        {
            // 400 steps move the field away from its seeded start before snapshot A captures it,
            // so the two cases begin from different fields.
            for (int i = 0; i < 400; ++i)
                patch.field.step();
            patch.snapshots.requestCapture (0);
            StateHelpers::takeRequests (patch);
        }

        const auto state = StateHelpers::save (patch);
        file ("patch.state").replaceWithData (state.getData(), state.getSize());
        const auto input = makeSignal (2, length, rate);
        writeAudio ("in.wav", input, rate, 32);
        writeNotes ("notes.mid", bpm, someNotes);

        const auto outcome = render ("--state patch.state --midi notes.mid --float --block " + juce::String (block)
                                     + " --bpm " + juce::String (bpm) + " --tail " + juce::String (tail) + " in.wav out.wav");
        ASSERT_EQ (outcome.status, 0) << outcome.err;
        const auto rendered = readAudio (file ("out.wav"));

        // The host: the session restored, the transport standing still for a while with
        // notes painting the field, then playing the song from its start.
        TendraAudioProcessor host;
        StateHelpers::load (host, state);
        TestTransport transport;
        transport.bpm = bpm;
        host.setPlayHead (&transport);
        host.setRateAndBufferSizeDetails (rate, block);
        host.prepareToPlay (rate, block);

        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;

        // 300 blocks of 256 samples (1.6 s) with a loud note every 20 blocks, 15 notes in all,
        // paint the field before play; restart on play must throw that away.
        for (int b = 0; b < 300; ++b)
        {
            buffer.clear();
            midi.clear();
            if (b % 20 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + b % 50, (juce::uint8) 110), 0);
            host.processBlock (buffer, midi);
        }

        // Play starts only now, so the render must equal what follows from this moment.
        transport.playing = true;
        // With the transport passed, driveDirectly skips setup and advances the transport block by
        // block from where it stands.
        const auto expected = driveDirectly (host, input, (int) std::llround (tail * rate), block, rate, bpm, someNotes, &transport);

        EXPECT_EQ (rendered.getNumSamples(), expected.audio.getNumSamples());
        // Some signal is required so the comparison is not between two silences.
        EXPECT_GT (SignalMeasure::rms (rendered.getReadPointer (0), rendered.getNumSamples()), 0.01);
        EXPECT_EQ (differingSamples (rendered, expected.audio), 0) << (snapshotA ? "from snapshot A" : "from the patch's seed");
    }
}

TEST_F (RenderTest, ControlChangesLeaveAsAMidiFileAtTheRenderTempo)
{
    // No --bpm is given, so the renderer takes the 90 bpm the notes file carries.
    const double rate = 48000.0, bpm = 90.0;
    const auto input = makeSignal (2, 96000, rate);
    writeAudio ("in.wav", input, rate, 32);
    writeNotes ("notes.mid", bpm, someNotes); // no --bpm: the file's tempo rules

    // A state file with 14-bit MIDI Out on for the probes and the envelope.
    {
        TendraAudioProcessor patch;
        patch.applyPreset (TendraRender::findPreset ("Drift Filter"));
        patch.setParam (ParamId::midiOutEnable, 1.0f);
        patch.setParam (ParamId::midiOutHighRes, 1.0f);
        for (const auto& id : { ParamId::midiSourceEnable (0), ParamId::midiSourceEnable (1), ParamId::midiSourceEnable (2), ParamId::midiSourceEnable (3), ParamId::midiSourceEnable (12) })
            patch.setParam (id, 1.0f);
        const auto block = StateHelpers::save (patch);
        file ("patch.state").replaceWithData (block.getData(), block.getSize());
    }

    const auto outcome = render ("--state patch.state --midi notes.mid --cc-out cc.mid --tail 0 in.wav out.wav");
    ASSERT_EQ (outcome.status, 0) << outcome.err;

    juce::MemoryBlock stateBlock;
    file ("patch.state").loadFileAsData (stateBlock);
    TendraAudioProcessor patched;
    StateHelpers::load (patched, stateBlock);
    // Driven in 512-sample blocks, the block size this expectation assumes for a render without
    // --block; no tail, as --tail 0 asks.
    const auto expected = driveDirectly (patched, input, 0, 512, rate, bpm, someNotes);
    // More than 100 controllers make the sample-by-sample comparison below meaningful.
    ASSERT_GT (expected.controlChanges.size(), 100u);

    juce::FileInputStream in (file ("cc.mid"));
    juce::MidiFile written;
    ASSERT_TRUE (written.readFrom (in));
    ASSERT_EQ (written.getNumTracks(), 1);
    // The file written uses 960 ticks per quarter and one tempo event.
    EXPECT_EQ (written.getTimeFormat(), 960);

    juce::MidiMessageSequence tempos;
    written.findAllTempoEvents (tempos);
    ASSERT_EQ (tempos.getNumEvents(), 1);
    // The tempo round-trips: 60 divided by seconds per quarter gives back 90 bpm.
    EXPECT_NEAR (60.0 / tempos.getEventPointer (0)->message.getTempoSecondsPerQuarterNote(), bpm, 1e-3);

    std::vector<const juce::MidiMessage*> changes;
    for (const auto* holder : *written.getTrack (0))
        if (holder->message.isController())
            changes.push_back (&holder->message);

    ASSERT_EQ (changes.size(), expected.controlChanges.size());
    for (size_t i = 0; i < changes.size(); ++i)
    {
        const auto& [sample, message] = expected.controlChanges[i];
        EXPECT_EQ (changes[i]->getControllerNumber(), message.getControllerNumber()) << i;
        EXPECT_EQ (changes[i]->getControllerValue(), message.getControllerValue()) << i;
        // Sample to tick: sample / rate seconds × bpm / 60 quarters × 960 ticks, e.g. sample 24000
        // at 48 kHz and 90 bpm gives 0.75 quarters, tick 720; one tick of slack absorbs rounding.
        EXPECT_NEAR (changes[i]->getTimeStamp(), (double) sample / rate * bpm / 60.0 * 960.0, 1.0) << i;
    }

    // The summary line must report the same count the file holds.
    EXPECT_NE (outcome.out.find (std::to_string (changes.size()) + " control changes written"), std::string::npos) << outcome.out;
}

TEST_F (RenderTest, ReadsWavAiffAndFlacAlike)
{
    const double rate = 44100.0;
    // The same 16-bit samples in three containers decode to the same input, so the three renders
    // must match exactly.
    const auto input = makeSignal (2, 20000, rate);
    writeAudio ("in.wav", input, rate, 16);
    writeAudio ("in.aiff", input, rate, 16);
    writeAudio ("in.flac", input, rate, 16);

    for (auto* name : { "in.wav", "in.aiff", "in.flac" })
    {
        // Outputs are named after their inputs: out-in.wav.wav, out-in.aiff.wav and
        // out-in.flac.wav.
        const auto outcome = render ("--preset \"Shimmer Shift\" --float --tail 0 " + juce::String (name) + " out-" + name + ".wav");
        ASSERT_EQ (outcome.status, 0) << name << ": " << outcome.err;
    }

    const auto fromWav = readAudio (file ("out-in.wav.wav"));
    // With --tail 0 the render is exactly as long as the input.
    EXPECT_EQ (fromWav.getNumSamples(), 20000);
    EXPECT_EQ (differingSamples (readAudio (file ("out-in.aiff.wav")), fromWav), 0);
    EXPECT_EQ (differingSamples (readAudio (file ("out-in.flac.wav")), fromWav), 0);
}

// Without --tail the render rings out as long as the patch reports, at its tempo.
TEST_F (RenderTest, TheDefaultTailIsThePatchsOwn)
{
    const double rate = 48000.0;
    writeAudio ("in.wav", makeSignal (2, 4800, rate), rate, 16);

    struct Case
    {
        int preset;
        double bpm;
    };

    for (const auto& c : { Case { 1, 120.0 }, Case { 2, 90.0 }, Case { 4, 120.0 } })
    {
        TendraAudioProcessor patched;
        patched.applyPreset (c.preset);
        // The expected tail depends on tempo and rate, so each case computes it from the processor
        // with the patch applied.
        const double tail = patched.tailLengthSeconds (c.bpm, rate);
        const auto& name = TendraPresets::all()[(size_t) c.preset].name;
        // A tail over 0.5 s keeps the default clearly apart from a missing or zero tail.
        ASSERT_GT (tail, 0.5) << name;

        const auto outcome = render ("--preset \"" + name + "\" --bpm " + juce::String (c.bpm) + " in.wav out.wav");
        ASSERT_EQ (outcome.status, TendraRender::exitOk) << outcome.err;
        // 4800 input samples plus the tail rounded to whole samples.
        EXPECT_EQ (readAudio (file ("out.wav")).getNumSamples(), 4800 + (int) std::llround (tail * rate)) << name;
    }
}

TEST_F (RenderTest, EachFailureSaysWhyAndLeavesNoOutput)
{
    writeAudio ("in.wav", makeSignal (2, 4800, 48000.0), 48000.0, 16);
    writeAudio ("three.wav", makeSignal (3, 4800, 48000.0), 48000.0, 16);
    writeNotes ("notes.mid", 120.0, someNotes);
    file ("text.txt").replaceWithText ("not audio, not MIDI, not a state");
    // 13 bytes that the state reader must reject as a Tendra state.
    file ("damaged.state").replaceWithData ("VC2!\x05\0\0\0<oops", 13);
    // An existing file that the last case targets, to prove a failed render does not overwrite it.
    file ("old.wav").replaceWithText ("an earlier render that must survive a failed one");

    struct Case { const char* line; int status; const char* says; };
    // Status 2 for mistakes in the command line itself, 1 for files that cannot be found, read or
    // written.
    const Case cases[] = {
        { "--bogus in.wav out.wav", 2, "unknown option --bogus (see --help)" },
        { "--block 0 in.wav out.wav", 2, "--block must be" },
        { "in.wav", 2, "needs an INPUT and an OUTPUT file" },
        { "in.wav out.mp3", 2, "OUTPUT must be a .wav file" },
        { "--preset Nope in.wav out.wav", 2, "unknown preset \"Nope\" (--list-presets shows the names)" },
        { "--preset \"Drift Filter\" --state x.state in.wav out.wav", 2, "--preset and --state" },
        { "in.wav in.wav", 2, "OUTPUT would overwrite INPUT" },
        { "missing.wav out.wav", 1, "INPUT not found: " },
        { "text.txt out.wav", 1, "cannot read INPUT as WAV, AIFF or FLAC audio: " },
        { "three.wav out.wav", 1, "INPUT has 3 channels; Tendra renders mono or stereo" },
        { "--state missing.state in.wav out.wav", 1, "cannot read the state file: " },
        { "--state text.txt in.wav out.wav", 1, "not a Tendra state file: " },
        { "--state damaged.state in.wav out.wav", 1, "not a Tendra state file: " },
        { "--midi missing.mid in.wav out.wav", 1, "MIDI file not found: " },
        { "--midi text.txt in.wav out.wav", 1, "not a standard MIDI file: " },
        { "in.wav no-such-folder/out.wav", 1, "cannot write OUTPUT: " },
        { "--field-png no-such-folder/f.png in.wav out.wav", 1, "cannot write --field-png: " },
        { "--cc-out no-such-folder/cc.mid in.wav out.wav", 1, "cannot write --cc-out: " },
        { "--midi text.txt in.wav old.wav", 1, "not a standard MIDI file: " },
    };

    // Taken once; every failed run must leave exactly this list.
    const auto before = filesInDir();

    for (const auto& c : cases)
    {
        const auto outcome = render (c.line);
        EXPECT_EQ (outcome.status, c.status) << c.line;
        // rfind at position 0 tests a prefix: each message starts with the program's name.
        EXPECT_EQ (outcome.err.rfind ("tendra-render: ", 0), 0u) << c.line << ": " << outcome.err;
        EXPECT_NE (outcome.err.find (c.says), std::string::npos) << c.line << ": " << outcome.err;
        // Exactly one newline: each failure is reported on a single line.
        EXPECT_EQ (std::count (outcome.err.begin(), outcome.err.end(), '\n'), 1) << c.line << ": " << outcome.err;
        EXPECT_EQ (outcome.out, "") << c.line;
        EXPECT_EQ (filesInDir(), before) << c.line << " left files behind";
    }

    // The last case aimed at old.wav; its contents must be unchanged.
    EXPECT_EQ (file ("old.wav").loadFileAsString(), "an earlier render that must survive a failed one");
}

TEST_F (RenderTest, ProgressBarOnlyWhenAskedAndTheListOfPresets)
{
    writeAudio ("in.wav", makeSignal (1, 48000, 48000.0), 48000.0, 16);

    // Without the flag nothing at all goes to the error stream.
    const auto quiet = render ("--tail 0 in.wav a.wav", false);
    ASSERT_EQ (quiet.status, 0) << quiet.err;
    EXPECT_EQ (quiet.err, "");

    const auto shown = render ("--tail 0 in.wav b.wav", true);
    ASSERT_EQ (shown.status, 0) << shown.err;
    // The bar redraws its line with a carriage return, reaches 100% and ends with a newline.
    EXPECT_NE (shown.err.find ("] 100%"), std::string::npos) << shown.err;
    EXPECT_NE (shown.err.find ("\rrendering ["), std::string::npos);
    EXPECT_EQ (shown.err.back(), '\n');

    const auto list = render ("--list-presets");
    EXPECT_EQ (list.status, 0);
    std::string expected;
    // The list is the factory presets in their order, one name per line.
    for (const auto& preset : TendraPresets::all())
        expected += preset.name.toStdString() + "\n";
    EXPECT_EQ (list.out, expected);

    const auto help = render ("--help");
    EXPECT_EQ (help.status, 0);
    EXPECT_NE (help.out.find ("Usage: tendra-render [options] INPUT OUTPUT"), std::string::npos);

    // One line, the program's name and the project version, as help2man and users expect.
    const auto version = render ("--version");
    EXPECT_EQ (version.status, 0);
    // The version macro is spliced into the literal; the regex also checks it is a three-part
    // number.
    EXPECT_EQ (version.out, "tendra-render " JucePlugin_VersionString "\n");
    EXPECT_TRUE (std::regex_match (version.out, std::regex ("tendra-render [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;
}

// The user's own presets render by name too; a factory preset wins a tie, and the list
// shows the user's after the factory's, marked.
TEST_F (RenderTest, UserPresetsRenderByNameAndAreListed)
{
    // Cleared first so user presets from earlier runs cannot change the list, and again at the
    // end.
    UserPresets::folder().deleteRecursively();
    writeAudio ("in.wav", makeSignal (2, 9600, 48000.0), 48000.0, 16);

    TendraAudioProcessor patched;
    // Preset 5 with the cutoff changed becomes both a user preset and a state file, so both routes
    // must give the same render.
    patched.applyPreset (5);
    patched.setParam (ParamId::filtCutoff, 600.0f);
    juce::MemoryBlock state;
    patched.getStateInformation (state);
    ASSERT_EQ (UserPresets::save ("My Sound", state), "");
    ASSERT_TRUE (file ("mine.state").replaceWithData (state.getData(), state.getSize()));

    // A lower-case name finds "My Sound".
    ASSERT_EQ (render ("--tail 0 --preset \"my sound\" in.wav by-name.wav").status, TendraRender::exitOk);
    ASSERT_EQ (render ("--tail 0 --state mine.state in.wav by-state.wav").status, TendraRender::exitOk);
    EXPECT_EQ (differingSamples (readAudio (file ("by-name.wav")), readAudio (file ("by-state.wav"))), 0);

    // The factory render is taken before a user preset of the same name exists, so the render
    // after it shows which preset wins.
    ASSERT_EQ (render ("--tail 0 --preset \"Tidal Reverb\" in.wav factory.wav").status, TendraRender::exitOk);
    ASSERT_EQ (UserPresets::save ("Tidal Reverb", state), "");
    ASSERT_EQ (render ("--tail 0 --preset \"Tidal Reverb\" in.wav tie.wav").status, TendraRender::exitOk);
    EXPECT_EQ (differingSamples (readAudio (file ("tie.wav")), readAudio (file ("factory.wav"))), 0);

    const auto list = render ("--list-presets");
    std::string expected;
    for (const auto& preset : TendraPresets::all())
        expected += preset.name.toStdString() + "\n";
    // User presets follow the factory ones, each marked after two spaces.
    expected += "My Sound  (user preset)\nTidal Reverb  (user preset)\n";
    EXPECT_EQ (list.out, expected);

    UserPresets::folder().deleteRecursively();
}

TEST_F (RenderTest, PresetNamesIgnoreLetterCase)
{
    // Whole names match in any letter case; a partial or empty name gives -1.
    EXPECT_EQ (TendraRender::findPreset ("Tidal Reverb"), 1);
    EXPECT_EQ (TendraRender::findPreset ("tidal reverb"), 1);
    EXPECT_EQ (TendraRender::findPreset ("MITOSIS STUTTER"), 7);
    EXPECT_EQ (TendraRender::findPreset ("Tidal"), -1);
    EXPECT_EQ (TendraRender::findPreset (""), -1);
}
