// The libFuzzer entry of every fuzz target: the build compiles this file once per line
// of fuzz/targets.txt, with TENDRA_FUZZ_TARGET naming the row of FuzzTargets
// (tests/support/FuzzTargets.h) whose check it runs. Every input runs on the one
// processor the target keeps, brought back to a new instance's state first. See
// fuzz/README.md.

#include "support/FuzzTargets.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>

namespace
{
const FuzzTargets::Target* target = nullptr;
FuzzProcessor* processors = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    target = FuzzTargets::find (TENDRA_FUZZ_TARGET);

    if (target == nullptr)
    {
        std::fprintf (stderr, "no fuzz target named %s in FuzzTargets::all\n", TENDRA_FUZZ_TARGET);
        std::abort();
    }

    // The parameter tree needs a message manager. Neither JUCE nor the processor is ever
    // shut down: libFuzzer leaves through exit(), after JUCE's own statics are gone.
    juce::initialiseJuce_GUI();
    processors = new FuzzProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto problem = target->check (*processors, data, size);

    if (! problem.empty())
    {
        std::fprintf (stderr, "%s broken: %s\n", target->name, problem.c_str());
        std::abort();
    }

    return 0;
}
