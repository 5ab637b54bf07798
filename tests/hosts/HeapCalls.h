#pragma once

#include <cstddef>

/** Heap calls made by one thread, whoever makes them: the host program replaces the C
    allocator's entry points (malloc, free and their kin), through which operator new and
    delete go too, so the plug-in's code, its JUCE wrapper and the host's own hosting
    code are all seen. The dynamic loader's own allocations are told apart: it sets up a
    library's thread-local storage the first time a thread touches it. */
namespace HeapCalls
{
    /** What the calling thread did between begin and end. */
    struct Tally
    {
        int allocations = 0; // malloc, calloc, realloc and the aligned ones
        int frees = 0;
        int eightByteAllocations = 0;
        int loaderAllocations = 0; // not among the allocations above
        std::size_t bytes = 0;
        std::size_t largest = 0;
    };

    /** Starts counting on the calling thread (the first call looks up where the
        dynamic loader lies). */
    void begin() noexcept;

    /** Stops counting on the calling thread and returns what it counted. */
    Tally end() noexcept;
}
