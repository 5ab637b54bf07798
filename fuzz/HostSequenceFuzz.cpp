// libFuzzer target: any byte string read as a sequence of host calls (automation,
// blocks of any size with any MIDI and input, state saves and loads, prepare and
// release, layout changes, snapshots, presets, rolls, scan paths) leaves the output
// finite and bounded, the field in range and the published values finite. The
// interpreter and its checks live in tests/support/HostSequence.h.

#include "support/HostSequence.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The parameter tree needs a message manager; JUCE is never shut down (libFuzzer
    // leaves through exit()).
    juce::initialiseJuce_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::ScopedNoDenormals noDenormals;
    const auto problem = HostSequence::run (data, size);

    if (! problem.empty())
    {
        std::fprintf (stderr, "host sequence broken: %s\n", problem.c_str());
        std::abort();
    }

    return 0;
}
