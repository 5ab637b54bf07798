// libFuzzer target: any text read as a scan path gives finite points, writes back to
// a text that reads back to itself, and builds a table on the path. The checks live in
// tests/support/ScanPathCheck.h. Built by cmake/Fuzz.cmake; see fuzz/README.md.

#include "support/ScanPathCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto problem = ScanPathCheck::check (ScanPathCheck::textFrom (data, size));

    if (! problem.empty())
    {
        std::fprintf (stderr, "scan path check broken: %s\n", problem.c_str());
        std::abort();
    }

    return 0;
}
