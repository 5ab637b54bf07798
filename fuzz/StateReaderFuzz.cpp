// libFuzzer target: any byte sequence given to setStateInformation leaves the
// processor unchanged or valid. Built by cmake/Fuzz.cmake; see fuzz/README.md.

#include "support/StateInvariants.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The parameter tree needs a message manager. JUCE is never shut down: libFuzzer
    // leaves through exit(), after JUCE's own statics are gone.
    juce::initialiseJuce_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    juce::ScopedNoDenormals noDenormals;
    const auto problem = StateInvariants::checkBlock (data, (int) size);

    if (! problem.empty())
    {
        std::fprintf (stderr, "state invariant broken: %s\n", problem.c_str());
        std::abort();
    }

    return 0;
}
