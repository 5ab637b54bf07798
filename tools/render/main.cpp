// tendra-render: renders an audio file through Tendra offline. See --help.

#include "TendraRender.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <iostream>
#include <unistd.h>

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    // The progress bar only on a terminal: redirected output stays clean.
    return TendraRender::run (arguments, std::cout, std::cerr, isatty (fileno (stderr)) != 0);
}
