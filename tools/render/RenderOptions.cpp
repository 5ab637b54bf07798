/*
 * Parses tendra-render's command line into an action with options, and holds its help text. parse
 * works in two passes: the first sorts arguments into flags, option values and files, refusing
 * unknown or repeated options; the second picks help, version or list-presets first, and otherwise
 * checks the two files, the numbers, the patch options and clashes between inputs and outputs. A
 * failure returns an error action with a one-line message at the first problem found.
 */
#include "RenderOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace RenderOptions
{
namespace
{
// The whole text must be a finite number; "12abc", "" and "nan" are refused.
std::optional<double> readNumber (const juce::String& text)
{
    // Surrounding spaces are trimmed first, so " 96 " reads as 96.
    const auto utf8 = text.trim().toStdString();

    if (utf8.empty())
        return std::nullopt;

    char* end = nullptr;
    errno = 0;
    const double value = std::strtod (utf8.c_str(), &end);

    // end must reach the whole string: for "12abc" strtod stops at "a" and the value is refused;
    // ERANGE catches overflow such as "1e999", and isfinite refuses "inf" and "nan", which strtod
    // accepts.
    if (end != utf8.c_str() + utf8.size() || errno == ERANGE || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

// Every refusal goes through here, so a failed parse carries only the action and the message, with
// default options.
CommandLine failure (const juce::String& message)
{
    CommandLine result;
    result.action = Action::error;
    result.error = message;
    return result;
}

// Value options take "--bpm=96" or "--bpm 96"; flags take no value at all.
const char* const valueOptions[] = { "--preset", "--state", "--midi", "--bpm", "--block", "--tail", "--cc-out", "--field-png" };
const char* const flagOptions[] = { "--float", "--help", "--version", "--list-presets" };

bool isOneOf (const juce::String& name, const char* const* begin, const char* const* end)
{
    return std::find_if (begin, end, [&] (const char* option) { return name == option; }) != end;
}
}

CommandLine parse (const juce::StringArray& arguments, const juce::File& workingDirectory)
{
    juce::StringPairArray values;
    juce::StringArray flags, files;
    bool optionsEnded = false;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];

        // Anything not starting with a dash, a lone "-", and every argument after "--" count as
        // files, so "-" can name a file.
        if (optionsEnded || ! argument.startsWith ("-") || argument == "-")
        {
            files.add (argument);
            continue;
        }

        if (argument == "--")
        {
            optionsEnded = true;
            continue;
        }

        // For "--bpm=96" the name is "--bpm"; without "=" the whole argument is the name.
        const auto name = argument.upToFirstOccurrenceOf ("=", false, false);
        const bool hasInlineValue = argument.containsChar ('=');

        if (isOneOf (name, std::begin (flagOptions), std::end (flagOptions)))
        {
            // A flag with "=", even "--float=", is refused rather than ignored.
            if (hasInlineValue)
                return failure (name + " takes no value");

            if (flags.contains (name))
                return failure (name + " is given twice");

            flags.add (name);
            continue;
        }

        if (! isOneOf (name, std::begin (valueOptions), std::end (valueOptions)))
            return failure ("unknown option " + name);

        if (values.containsKey (name))
            return failure (name + " is given twice");

        // A separate value is the next argument whatever it looks like: "--preset --float" names
        // the preset "--float".
        if (hasInlineValue)
            values.set (name, argument.fromFirstOccurrenceOf ("=", false, false));
        else if (i + 1 < arguments.size())
            values.set (name, arguments[++i]);
        else
            return failure (name + " needs a value");

        // An empty value, "--bpm=" or "--bpm" followed by "", is refused like a missing one.
        if (values[name].isEmpty())
            return failure (name + " needs a value");
    }

    CommandLine result;

    // These three end parsing before files and values are checked, in this order, so "--bpm abc
    // --help" prints the help, and help wins over version and list-presets.
    if (flags.contains ("--help"))
    {
        result.action = Action::help;
        return result;
    }

    if (flags.contains ("--version"))
    {
        result.action = Action::version;
        return result;
    }

    if (flags.contains ("--list-presets"))
    {
        result.action = Action::listPresets;
        return result;
    }

    auto& o = result.options;
    const auto fileFor = [&] (const juce::String& path) { return workingDirectory.getChildFile (path); };

    // Exactly two files, input then output, both resolved against the working directory.
    if (files.size() != 2)
        return failure (files.size() < 2 ? "needs an INPUT and an OUTPUT file" : "too many files: " + files.joinIntoString (" "));

    o.input = fileFor (files[0]);
    o.output = fileFor (files[1]);

    if (! o.output.hasFileExtension ("wav"))
        return failure ("OUTPUT must be a .wav file: " + files[1]);

    if (values.containsKey ("--bpm"))
    {
        const auto bpm = readNumber (values["--bpm"]);

        // readNumber's refusals and out-of-range numbers share one message, which quotes what was
        // given.
        if (! bpm || *bpm < minBpm || *bpm > maxBpm)
            return failure ("--bpm must be a number from 1 to 999, not " + values["--bpm"]);

        o.bpm = *bpm;
    }

    if (values.containsKey ("--block"))
    {
        const auto block = readNumber (values["--block"]);

        // Must be whole: "512" and "512.0" pass, "512.5" fails; checking the range before the int
        // cast keeps large values from overflowing it.
        if (! block || *block != std::floor (*block) || *block < 1 || *block > maxBlockSize)
            return failure ("--block must be a whole number from 1 to 65536, not " + values["--block"]);

        o.blockSize = (int) *block;
    }

    if (values.containsKey ("--tail"))
    {
        const auto tail = readNumber (values["--tail"]);

        if (! tail || *tail < 0.0 || *tail > maxTailSeconds)
            return failure ("--tail must be a number of seconds from 0 to 3600, not " + values["--tail"]);

        o.tailSeconds = *tail;
    }

    o.preset = values["--preset"];
    o.floatOutput = flags.contains ("--float");

    // Each path option fills its File only when given; otherwise it stays a default File, which
    // the checks below treat as not set.
    for (const auto& [option, file] : { std::pair { "--state", &o.state }, std::pair { "--midi", &o.midi },
                                        std::pair { "--cc-out", &o.ccOut }, std::pair { "--field-png", &o.fieldPng } })
        if (values.containsKey (option))
            *file = fileFor (values[option]);

    // Both would set the patch, so giving both is refused; an unset state is recognised as a
    // default File.
    if (o.preset.isNotEmpty() && o.state != juce::File())
        return failure ("--preset and --state both set the patch: give one of them");

    // An output may replace neither an input nor another output.
    const std::pair<juce::String, juce::File> inputs[] = { { "INPUT", o.input }, { "--state", o.state }, { "--midi", o.midi } };
    const std::pair<juce::String, juce::File> outputs[] = { { "OUTPUT", o.output }, { "--cc-out", o.ccOut }, { "--field-png", o.fieldPng } };

    // Each output is compared with every input and with the outputs before it, so each pair is
    // tested once: --field-png naming the --state file fails with "--field-png would overwrite
    // --state".
    for (size_t i = 0; i < std::size (outputs); ++i)
    {
        // Unset outputs are skipped here and unset inputs below, so two absent files never count
        // as the same file.
        if (outputs[i].second == juce::File())
            continue;

        for (const auto& in : inputs)
            if (in.second != juce::File() && in.second == outputs[i].second)
                return failure (outputs[i].first + " would overwrite " + in.first + ": " + in.second.getFullPathName());

        for (size_t j = 0; j < i; ++j)
            if (outputs[j].second == outputs[i].second)
                return failure (outputs[i].first + " and " + outputs[j].first + " name the same file");
    }

    result.action = Action::render;
    return result;
}

// A raw literal, so its quotes and the backslash in the examples print as they stand.
juce::String helpText()
{
    return R"(Usage: tendra-render [options] INPUT OUTPUT

Renders an audio file through Tendra offline, block by block at the file's own
sample rate, and writes the result as a WAV file. Mono input gives mono output,
stereo gives stereo; files with more channels are refused. A patch with "Restart on
Play" on starts as a host's playback starts, so the render matches a host's bounce.

  INPUT                 audio to process: WAV, AIFF or FLAC
  OUTPUT                the result, a .wav file (24-bit unless --float)

Patch (without either, Tendra starts from its defaults):
  --preset NAME         a factory preset or one of your own by name (--list-presets
                        shows them; letter case does not matter; a factory preset
                        wins over one of yours of the same name). Your presets are
                        the files in $XDG_DATA_HOME/Tendra/Presets
                        (~/.local/share/Tendra/Presets)
  --state FILE          a saved state, as the standalone's "Save current state..."
                        writes it (parameters, scan paths, field snapshots and the
                        seed number)

Playing:
  --midi FILE           a standard MIDI file whose note-ons reach Tendra at their
                        sample positions (they paint spots into the field)
  --bpm N               the tempo Tendra is told (synced scans and delay), 1 to 999.
                        Without it: the MIDI file's first tempo, else 120. Given
                        with a MIDI file, the file's beats are played at this tempo;
                        otherwise the file's notes keep their own timing.
  --block N             samples per block, 1 to 65536 (default 512)
  --tail SECONDS        silence played after the input so echoes and the reverb can
                        ring out, 0 to 3600; OUTPUT is this much longer than INPUT.
                        Default: the tail Tendra reports for the patch at the
                        render's tempo (how long its grains, echoes and reverb can
                        ring, at most 30 s; 0 when they are off)
  --float               write 32-bit float samples instead of 24-bit

More results:
  --cc-out FILE.mid     the MIDI control changes Tendra sends, as a standard MIDI
                        file at the render's tempo (the patch must switch MIDI Out on)
  --field-png FILE      the reaction-diffusion field at the end of the render as a
                        PNG, one pixel per cell (128 x 96), in the editor's colours

  --list-presets        print the presets' names, one a line, factory presets first,
                        then yours, each followed by (user preset), and exit
  --help                print this text and exit
  --version             print the version and exit

The field starts from the same seed on every run, so the same command gives the
same result. A progress bar is drawn while standard error is a terminal. At the
end the peak and RMS level of the result are printed.

Files are written under temporary names next to their targets and renamed only
when everything has succeeded: a failed run leaves no partial OUTPUT behind.

Exit status: 0 when the render is written; 1 when a file is missing, cannot be
read or is not what it should be, or an output cannot be written; 2 when the
command line is wrong (unknown option, bad value, unknown preset name).

Examples:
  tendra-render --preset "Tidal Reverb" --tail 6 guitar.wav guitar-tidal.wav
  tendra-render --preset "Granular Cloud" --midi notes.mid --bpm 96 \
      --field-png field.png --float loop.flac loop-cloud.wav
)";
}
}
