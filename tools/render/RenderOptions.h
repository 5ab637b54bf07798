#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The command line of tendra-render: tendra-render [options] INPUT OUTPUT. */
namespace RenderOptions
{
    struct Options
    {
        juce::File input, output;
        juce::String preset;             // a factory preset's name; empty for none
        juce::File state;                // a saved state; File() for none
        juce::File midi;                 // a standard MIDI file of notes; File() for none
        std::optional<double> bpm;       // --bpm; otherwise the MIDI file's tempo, else 120
        int blockSize = 512;
        std::optional<double> tailSeconds; // --tail; otherwise the tail Tendra reports for the patch
        bool floatOutput = false;        // 32-bit float WAV instead of 24-bit
        juce::File ccOut;                // where the control changes go; File() for none
        juce::File fieldPng;             // where the field picture goes; File() for none
    };

    enum class Action { render, help, version, listPresets, error };

    struct CommandLine
    {
        Action action = Action::error;
        Options options;
        juce::String error; // one line, for Action::error
    };

    /** Reads the arguments (without the program name). Relative paths are taken from
        workingDirectory. Checks everything that needs no file opened: option names and
        values, the two file names, the output's extension, options that exclude each
        other, and outputs that would overwrite an input or each other. */
    CommandLine parse (const juce::StringArray& arguments, const juce::File& workingDirectory);

    /** What --help prints. */
    juce::String helpText();

    constexpr int maxBlockSize = 65536;
    constexpr double maxTailSeconds = 3600.0;
    constexpr double minBpm = 1.0, maxBpm = 999.0;
}
