/*
 * Tests RenderOptions::parse on command lines split by splitWords and resolved against the fixed
 * folder /work/here, so relative file names can be compared as children of it. Each test checks
 * the chosen Action and then either the filled-in options or the one-line error. A last test
 * checks that helpText mentions every option.
 */
#include <gtest/gtest.h>

#include "support/SplitWords.h"

#include "RenderOptions.h"

using namespace RenderOptions;

namespace
{
const juce::File here ("/work/here");

// The quotes around "Tidal Reverb" keep it one word after splitWords, as the first test confirms
// through o.preset.
CommandLine parseLine (const juce::String& line)
{
    return parse (splitWords (line), here);
}
}

TEST (RenderOptions, ReadsEveryOptionInEitherForm)
{
    // Options appear both with a separate value (--preset NAME) and joined with = (--bpm=96.5).
    // Relative names resolve inside here, while an absolute path such as /tmp/f.png stays as
    // given.
    const auto c = parseLine ("--preset \"Tidal Reverb\" --midi notes.mid --bpm=96.5 --block 100 --tail=0.25 --float "
                              "--cc-out cc.mid --field-png /tmp/f.png in.flac out.wav");
    ASSERT_EQ (c.action, Action::render) << c.error;

    const auto& o = c.options;
    EXPECT_EQ (o.input, here.getChildFile ("in.flac"));
    EXPECT_EQ (o.output, here.getChildFile ("out.wav"));
    EXPECT_EQ (o.preset, "Tidal Reverb");
    EXPECT_EQ (o.midi, here.getChildFile ("notes.mid"));
    ASSERT_TRUE (o.bpm.has_value());
    EXPECT_EQ (*o.bpm, 96.5);
    EXPECT_EQ (o.blockSize, 100);
    EXPECT_EQ (o.tailSeconds, 0.25);
    EXPECT_TRUE (o.floatOutput);
    EXPECT_EQ (o.ccOut, here.getChildFile ("cc.mid"));
    EXPECT_EQ (o.fieldPng, juce::File ("/tmp/f.png"));
    // --state was not given, so it stays the default empty File.
    EXPECT_EQ (o.state, juce::File());
}

TEST (RenderOptions, DefaultsAndFileNamesAfterTheOptionsEnd)
{
    // After --, every word is a file name even when it starts with a dash. out.WAV is accepted, so
    // the .wav check ignores case.
    const auto c = parseLine ("--state s.bin -- -odd-name.wav out.WAV");
    ASSERT_EQ (c.action, Action::render) << c.error;
    EXPECT_EQ (c.options.input, here.getChildFile ("-odd-name.wav"));
    EXPECT_EQ (c.options.state, here.getChildFile ("s.bin"));
    // The defaults: block size 512, no tail override, no tempo, integer output and no preset.
    EXPECT_EQ (c.options.blockSize, 512);
    EXPECT_FALSE (c.options.tailSeconds.has_value()); // the patch's own tail
    EXPECT_FALSE (c.options.bpm.has_value());
    EXPECT_FALSE (c.options.floatOutput);
    EXPECT_TRUE (c.options.preset.isEmpty());
}

TEST (RenderOptions, HelpAndPresetListNeedNoFiles)
{
    EXPECT_EQ (parseLine ("--help").action, Action::help);
    // --help wins over missing files but not over an unknown option: the rest of the line is still
    // parsed, and an error outranks help.
    EXPECT_EQ (parseLine ("in.wav --help --bogus-value-after").action, Action::error); // unknown options still count
    EXPECT_EQ (parseLine ("in.wav --help").action, Action::help);
    EXPECT_EQ (parseLine ("--version").action, Action::version);
    EXPECT_EQ (parseLine ("--version in.wav").action, Action::version);
    // --version takes no value, so --version=1 is an error even though "--version in.wav" is
    // accepted.
    EXPECT_EQ (parseLine ("--version=1").action, Action::error);
    EXPECT_EQ (parseLine ("--list-presets").action, Action::listPresets);
    // --list-presets, like --help, skips the checks on values; "--block 0" alone with files is an
    // error, as a case below shows.
    EXPECT_EQ (parseLine ("--block 0 --list-presets").action, Action::listPresets);
}

TEST (RenderOptions, RefusesWrongCommandLinesWithOneClearLine)
{
    // The limits are 1..65536 for the block size, 0..3600 s for the tail and 1..999 for the tempo.
    // nan and 1e9 are refused in the same way as out-of-range numbers.
    struct Case { const char* line; const char* says; };
    // Where a fragment stops early, only the start of the message is fixed: "--block must be a
    // whole number" covers 65537, 12.5 and 64k alike.
    const Case cases[] = {
        { "--bogus in.wav out.wav", "unknown option --bogus" },
        { "-x in.wav out.wav", "unknown option -x" },
        { "in.wav out.wav --preset", "--preset needs a value" },
        { "--preset= in.wav out.wav", "--preset needs a value" },
        { "--float=yes in.wav out.wav", "--float takes no value" },
        { "--float --float in.wav out.wav", "--float is given twice" },
        { "--block 64 --block 128 in.wav out.wav", "--block is given twice" },
        { "in.wav", "needs an INPUT and an OUTPUT file" },
        { "", "needs an INPUT and an OUTPUT file" },
        { "a.wav b.wav c.wav", "too many files: a.wav b.wav c.wav" },
        { "in.wav out.flac", "OUTPUT must be a .wav file: out.flac" },
        { "in.wav out", "OUTPUT must be a .wav file" },
        { "--block 0 in.wav out.wav", "--block must be a whole number from 1 to 65536, not 0" },
        { "--block 65537 in.wav out.wav", "--block must be a whole number" },
        { "--block 12.5 in.wav out.wav", "--block must be a whole number" },
        { "--block 64k in.wav out.wav", "--block must be a whole number" },
        { "--tail -1 in.wav out.wav", "--tail must be a number of seconds from 0 to 3600, not -1" },
        { "--tail nan in.wav out.wav", "--tail must be a number" },
        { "--tail 1e9 in.wav out.wav", "--tail must be a number" },
        { "--bpm 0 in.wav out.wav", "--bpm must be a number from 1 to 999, not 0" },
        { "--bpm 1000 in.wav out.wav", "--bpm must be a number" },
        { "--bpm fast in.wav out.wav", "--bpm must be a number" },
        { "--preset \"Drift Filter\" --state s.bin in.wav out.wav", "--preset and --state both set the patch" },
        { "in.wav in.wav", "OUTPUT would overwrite INPUT" },
        { "--midi n.mid --cc-out n.mid in.wav out.wav", "--cc-out would overwrite --midi" },
        { "--state s.wav in.wav s.wav", "OUTPUT would overwrite --state" },
        { "--field-png out.wav in.wav out.wav", "--field-png and OUTPUT name the same file" },
        { "--cc-out x.mid --field-png x.mid in.wav out.wav", "--field-png and --cc-out name the same file" },
    };

    for (const auto& c : cases)
    {
        const auto result = parseLine (c.line);
        EXPECT_EQ (result.action, Action::error) << c.line;
        EXPECT_TRUE (result.error.contains (c.says)) << c.line << " -> " << result.error;
        // Every error must fit on a single line, and this is checked for each case.
        EXPECT_FALSE (result.error.containsChar ('\n')) << c.line;
    }
}

TEST (RenderOptions, HelpExplainsEveryOption)
{
    const auto help = helpText();

    // Each option is matched together with its placeholder, so renaming NAME or FILE in the help
    // text breaks this test.
    for (auto* option : { "--preset NAME", "--state FILE", "--midi FILE", "--bpm N", "--block N", "--tail SECONDS", "--float",
                          "--cc-out FILE.mid", "--field-png FILE", "--list-presets", "--help", "--version", "INPUT", "OUTPUT", "Exit status" })
        EXPECT_TRUE (help.contains (option)) << option;
}
