#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

/** tendra-render as a function, so that tests run it in-process. */
namespace TendraRender
{
    constexpr int exitOk = 0;
    constexpr int exitFailed = 1; // a file is missing, unreadable or wrong, or an output cannot be written
    constexpr int exitUsage = 2;  // the command line is wrong

    /** Runs the renderer on arguments (without the program name). Results and the
        summary go to out; errors, one line each, and the progress bar (only when
        progressBar) go to err. Returns the exit status. */
    int run (const juce::StringArray& arguments, std::ostream& out, std::ostream& err, bool progressBar,
             const juce::File& workingDirectory = juce::File::getCurrentWorkingDirectory());

    /** The factory preset named name: exact match first, then ignoring letter case; -1 if none. */
    int findPreset (const juce::String& name);
}
