#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"
#include "support/ScanPathCheck.h"

// Every seed of the scan-path text fuzzer and every input that once broke it.
TEST (ScanPathCorpus, SeedsAndReproducersKeepTheTextInvariants)
{
    int replayed = 0;

    for (const auto* folder : { "corpus/scanpath", "regressions/scanpath" })
        for (const auto& file : FuzzCorpus::filesIn (folder))
        {
            const auto block = FuzzCorpus::load (file);
            EXPECT_EQ (ScanPathCheck::check (ScanPathCheck::textFrom ((const uint8_t*) block.getData(), block.getSize())), "")
                << file.getFileName();
            ++replayed;
        }

    EXPECT_GE (replayed, 8);
}
