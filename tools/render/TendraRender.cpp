/*
 * Runs the tendra-render command in-process and turns every outcome into an exit status. run
 * parses the arguments, answers help, version and preset listing itself, and hands a render action
 * to render. render looks up the preset, opens the input audio, and loads the factory preset, user
 * preset, state file and MIDI notes into a fresh processor. It then drives OfflineRender::run,
 * which sends blocks to a WAV writer while collecting control changes and reporting progress. Each
 * output is written to a temporary file held by PendingOutputs and renamed over its target only
 * after all of them succeed. Errors are thrown as Failure carrying their exit status, and run
 * catches them and prints one line to err.
 */
#include "TendraRender.h"

#include "FieldPicture.h"
#include "NoteSchedule.h"
#include "OfflineRender.h"
#include "RenderOptions.h"
#include "presets/TendraPresets.h"
#include "presets/UserPresets.h"
#include "processor/PluginProcessor.h"
#include "state/StateBlock.h"

#include <cmath>
#include <iomanip>

namespace TendraRender
{
namespace
{
// The tick resolution of the written MIDI file; the controlChange callback uses it to turn sample
// positions into ticks.
constexpr int ticksPerQuarter = 960;

// Thrown to leave render or run early; status is exitFailed or exitUsage, and message becomes the
// single error line printed after "tendra-render: ".
struct Failure
{
    int status;
    juce::String message;
};

juce::String decibels (double level)
{
    return level > 0.0 ? juce::String (20.0 * std::log10 (level), 2) + " dBFS" : juce::String ("-inf dBFS");
}

// Draws a 40-character bar on one line of the stream, redrawing it in place with a carriage
// return.
class ProgressBar
{
public:
    ProgressBar (std::ostream& s, bool on) : stream (s), enabled (on) {}

    void show (juce::int64 done, juce::int64 total)
    {
        // A zero total counts as complete so nothing divides by zero; otherwise integer division
        // rounds down, e.g. 3 of 8 gives 300/8 = 37.
        const int percent = total > 0 ? (int) (done * 100 / total) : 100;

        // Redrawing only when the whole percentage changes limits output to about a hundred
        // redraws however many blocks there are.
        if (! enabled || percent == shown)
            return;

        shown = percent;
        // E.g. 37 percent fills 37·40/100 = 14 '#' and leaves 26 '-'.
        const int filled = percent * width / 100;
        stream << "\rrendering [" << std::string ((size_t) filled, '#') << std::string ((size_t) (width - filled), '-') << "] "
               << std::setw (3) << percent << "%" << std::flush;
    }

    void finish()
    {
        // Ends the line only if a bar was drawn, so a disabled bar leaves err untouched.
        if (enabled && shown >= 0)
            stream << "\n" << std::flush;
    }

private:
    static constexpr int width = 40;
    std::ostream& stream;
    bool enabled;
    // -1 means nothing is drawn yet, so the first enabled call always draws.
    int shown = -1;
};

/** Every output is written under a temporary name and renamed only when all are done. */
struct PendingOutputs
{
    // unique_ptr keeps each TemporaryFile at a fixed address, so the references add returns stay
    // valid as the vector grows.
    std::vector<std::unique_ptr<juce::TemporaryFile>> files;

    juce::TemporaryFile& add (const juce::File& target)
    {
        files.push_back (std::make_unique<juce::TemporaryFile> (target));
        return *files.back();
    }

    // Renames the temporaries over their targets in the order they were added; it stops at the
    // first failure and returns that target's message, and any targets before it are already
    // replaced; an empty string means all succeeded.
    juce::String commit()
    {
        for (auto& file : files)
            if (! file->overwriteTargetFileWithTemporary())
                return "cannot write " + file->getTargetFile().getFullPathName();

        return {};
    }
};

std::unique_ptr<juce::AudioFormatReader> openInput (const juce::File& file, juce::AudioFormatManager& formats)
{
    if (! file.existsAsFile())
        throw Failure { exitFailed, "INPUT not found: " + file.getFullPathName() };

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
        throw Failure { exitFailed, "cannot read INPUT as WAV, AIFF or FLAC audio: " + file.getFullPathName() };

    if (reader->numChannels < 1 || reader->numChannels > 2)
        throw Failure { exitFailed, "INPUT has " + juce::String (reader->numChannels) + " channels; Tendra renders mono or stereo: "
                                        + file.getFullPathName() };

    // Written as a negated comparison so that a NaN sample rate is rejected as well as zero or
    // negative.
    if (! (reader->sampleRate > 0.0))
        throw Failure { exitFailed, "INPUT has no sample rate: " + file.getFullPathName() };

    return reader;
}

void loadState (TendraAudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock block;

    if (! file.existsAsFile() || ! file.loadFileAsData (block))
        throw Failure { exitFailed, "cannot read the state file: " + file.getFullPathName() };

    // The processor ignores a damaged block silently; a render must say so instead.
    if (StateBlock::readXml (block.getData(), (int) block.getSize()) == nullptr)
        throw Failure { exitFailed, "not a Tendra state file: " + file.getFullPathName() };

    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// Returns nullptr if the file cannot be opened or emptied; the seek and truncate are needed
// because a FileOutputStream on an existing file writes at its end.
std::unique_ptr<juce::AudioFormatWriter> openWriter (const juce::File& file, double sampleRate, int channels, bool floating)
{
    auto stream = std::make_unique<juce::FileOutputStream> (file);

    if (! stream->openedOk() || ! stream->setPosition (0) || ! stream->truncate().wasOk())
        return nullptr;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, (unsigned int) channels,
                                                                          floating ? 32 : 24, {}, 0));
    // If no writer is made, the stream stays owned here and is deleted on return.
    if (writer != nullptr)
        stream.release(); // the writer owns it now

    return writer;
}

// Writes one track with a tempo event and 4/4 at tick 0, followed by the changes, whose timestamps
// are already in ticks. The tempo is in microseconds per quarter, e.g. 120 bpm gives 500000.
bool writeControlChanges (const juce::File& file, const juce::MidiMessageSequence& changes, double bpm)
{
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::tempoMetaEvent ((int) std::lround (60.0e6 / bpm)), 0.0);
    track.addEvent (juce::MidiMessage::timeSignatureMetaEvent (4, 4), 0.0);
    track.addSequence (changes, 0.0);
    track.updateMatchedPairs();

    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote (ticksPerQuarter);
    midiFile.addTrack (track);

    juce::FileOutputStream out (file);
    // The comma expression flushes before reading the status, so an error raised by the final
    // flush still makes this return false.
    return out.openedOk() && out.setPosition (0) && out.truncate().wasOk() && midiFile.writeTo (out, 0)
           && (out.flush(), out.getStatus().wasOk());
}

// Later sources overwrite earlier ones: factory preset, then user preset, then the --state file,
// so a state file wins over a preset.
int render (const RenderOptions::Options& options, std::ostream& out, std::ostream& err, bool progressBar)
{
    // A factory preset's name wins over a user preset of the same name.
    const int presetIndex = options.preset.isNotEmpty() ? findPreset (options.preset) : -1;
    const auto userPreset = options.preset.isNotEmpty() && presetIndex < 0 ? UserPresets::find (options.preset) : std::nullopt;

    if (options.preset.isNotEmpty() && presetIndex < 0 && ! userPreset)
        throw Failure { exitUsage, "unknown preset \"" + options.preset + "\" (--list-presets shows the names)" };

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto reader = openInput (options.input, formats);
    const double sampleRate = reader->sampleRate;
    const int channels = (int) reader->numChannels;

    TendraAudioProcessor processor;

    if (presetIndex >= 0)
        processor.applyPreset (presetIndex);

    if (userPreset)
    {
        juce::MemoryBlock state;
        juce::String error;

        if (! UserPresets::read (userPreset->file, state, error))
            throw Failure { exitFailed, error };

        processor.setStateInformation (state.getData(), (int) state.getSize());
    }

    if (options.state != juce::File())
        loadState (processor, options.state);

    NoteSchedule notes;

    if (options.midi != juce::File())
    {
        juce::String error;

        if (! options.midi.existsAsFile())
            throw Failure { exitFailed, "MIDI file not found: " + options.midi.getFullPathName() };

        if (! notes.read (options.midi, sampleRate, options.bpm, error))
            throw Failure { exitFailed, error };
    }

    // --bpm comes first, then the tempo found in the MIDI file, then 120.
    const double bpm = options.bpm.value_or (notes.fileBpm.value_or (120.0));

    PendingOutputs outputs;
    // The WAV is written to the temporary file; OUTPUT itself changes only at commit.
    auto& audioFile = outputs.add (options.output);
    auto writer = openWriter (audioFile.getFile(), sampleRate, channels, options.floatOutput);

    if (writer == nullptr)
        throw Failure { exitFailed, "cannot write OUTPUT: " + options.output.getFullPathName() };

    OfflineRender::Settings settings;
    settings.sampleRate = sampleRate;
    settings.numChannels = channels;
    settings.blockSize = options.blockSize;
    settings.inputLength = reader->lengthInSamples;
    // An explicit --tail wins over the tail the processor reports for this bpm and rate; e.g. 2.5
    // s at 48000 Hz becomes 120000 samples.
    const double tailSeconds = options.tailSeconds.value_or (processor.tailLengthSeconds (bpm, sampleRate));
    settings.tailLength = (juce::int64) std::llround (tailSeconds * sampleRate);
    settings.bpm = bpm;

    juce::MidiMessageSequence controlChanges;
    ProgressBar progress (err, progressBar);

    OfflineRender::Callbacks callbacks;
    callbacks.writeBlock = [&] (const juce::AudioBuffer<float>& block)
    { return writer->writeFromAudioSampleBuffer (block, 0, block.getNumSamples()); };
    callbacks.controlChange = [&] (juce::int64 sample, const juce::MidiMessage& message)
    {
        if (message.isController())
            controlChanges.addEvent (message, (double) sample / sampleRate * bpm / 60.0 * ticksPerQuarter);
    };
    callbacks.progress = [&] (juce::int64 done, juce::int64 total) { progress.show (done, total); };

    OfflineRender::Level level;
    juce::String error;
    const bool rendered = OfflineRender::run (processor, *reader, settings, notes.events, callbacks, level, error);
    // Called before the failure check so that an error message starts on a fresh line after the
    // bar.
    progress.finish();

    if (! rendered)
        throw Failure { exitFailed, error };

    writer.reset(); // writes the header and closes the file

    // The control-change file and the picture are only written once the audio has rendered, and
    // each goes to its own temporary file.
    if (options.ccOut != juce::File() && ! writeControlChanges (outputs.add (options.ccOut).getFile(), controlChanges, bpm))
        throw Failure { exitFailed, "cannot write --cc-out: " + options.ccOut.getFullPathName() };

    if (options.fieldPng != juce::File())
    {
        // Captured after the render, so it shows the processor as the last block left it.
        const auto picture = FieldPicture::capture (processor);

        if (! picture.isValid() || ! FieldPicture::writePng (picture, outputs.add (options.fieldPng).getFile()))
            throw Failure { exitFailed, "cannot write --field-png: " + options.fieldPng.getFullPathName() };
    }

    if (const auto failed = outputs.commit(); failed.isNotEmpty())
        throw Failure { exitFailed, failed };

    // The reported length is input plus tail, e.g. (96000 + 120000) / 48000 = 4.50 s.
    const double seconds = (double) (settings.inputLength + settings.tailLength) / sampleRate;
    out << "wrote " << options.output.getFullPathName() << ": " << channels << (channels == 1 ? " channel, " : " channels, ")
        << sampleRate << " Hz, " << juce::String (seconds, 2) << " s, " << (options.floatOutput ? "32-bit float" : "24-bit") << "\n";
    out << "peak " << decibels (level.peak) << ", RMS " << decibels (level.rms()) << "\n";

    // A 24-bit integer file cannot hold samples beyond full scale, so a peak above 1.0 means
    // clipping; float output keeps them.
    if (level.peak > 1.0f && ! options.floatOutput)
        out << "note: peaks above 0 dBFS are clipped in a 24-bit file; --float keeps them\n";

    if (options.ccOut != juce::File())
    {
        out << controlChanges.getNumEvents() << " control changes written to " << options.ccOut.getFullPathName() << "\n";

        if (controlChanges.getNumEvents() == 0)
            out << "note: the patch has \"MIDI Out\" off, so it sends no control changes\n";
    }

    if (options.fieldPng != juce::File())
        out << "field picture written to " << options.fieldPng.getFullPathName() << "\n";

    return exitOk;
}
}

// Two passes, so an exact match wins even when a case-insensitive match appears earlier in the
// bank.
int findPreset (const juce::String& name)
{
    const auto& bank = TendraPresets::all();

    for (size_t i = 0; i < bank.size(); ++i)
        if (bank[i].name == name)
            return (int) i;

    for (size_t i = 0; i < bank.size(); ++i)
        if (bank[i].name.equalsIgnoreCase (name))
            return (int) i;

    return -1;
}

int run (const juce::StringArray& arguments, std::ostream& out, std::ostream& err, bool progressBar, const juce::File& workingDirectory)
{
    // Parsing happens outside the try block; usage problems come back as Action::error and are
    // thrown below.
    const auto commandLine = RenderOptions::parse (arguments, workingDirectory);

    try
    {
        switch (commandLine.action)
        {
            case RenderOptions::Action::help:
                out << RenderOptions::helpText();
                return exitOk;

            case RenderOptions::Action::version:
                out << "tendra-render " << JucePlugin_VersionString << "\n";
                return exitOk;

            case RenderOptions::Action::listPresets:
                for (const auto& preset : TendraPresets::all())
                    out << preset.name << "\n";
                for (const auto& preset : UserPresets::list())
                    out << preset.name << "  (user preset)\n";
                return exitOk;

            case RenderOptions::Action::error:
                // Thrown rather than printed so it goes through the same one-line report, with
                // exitUsage as the status.
                throw Failure { exitUsage, commandLine.error + " (see --help)" };

            case RenderOptions::Action::render:
                return render (commandLine.options, out, err, progressBar);
        }
    }
    catch (const Failure& failure)
    {
        err << "tendra-render: " << failure.message << std::endl;
        return failure.status;
    }
    catch (const std::exception& e)
    {
        err << "tendra-render: " << e.what() << std::endl;
        return exitFailed;
    }

    // Reached only if action holds a value that none of the cases handle.
    return exitFailed;
}
}
