#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"
#include "support/FuzzTargets.h"

// Every input of the host-call fuzzer's corpus and every sequence that once broke the
// processor, on one processor reset between inputs as the fuzzer runs them.
TEST (HostSequenceCorpus, SeedsAndReproducersKeepTheHostsPromises)
{
    FuzzProcessor processors;
    int replayed = 0;

    for (const auto* folder : { "corpus/host", "regressions/host" })
        for (const auto& file : FuzzCorpus::filesIn (folder))
        {
            const auto block = FuzzCorpus::load (file);
            EXPECT_EQ (FuzzTargets::hostSequence (processors, (const uint8_t*) block.getData(), block.getSize()), "")
                << file.getFileName();
            ++replayed;
        }

    EXPECT_GE (replayed, 8);
}

TEST (HostSequenceCorpus, TheBlockCheckNoticesBrokenPromises)
{
    TendraAudioProcessor p;
    juce::AudioBuffer<float> in (2, 4), out (2, 4);
    in.clear();
    out.clear();
    EXPECT_EQ (HostSequence::checkBlock (p, in, out, false), "");

    out.setSample (1, 2, NAN);
    EXPECT_NE (HostSequence::checkBlock (p, in, out, false), ""); // not finite
    out.setSample (1, 2, 2.5f);
    EXPECT_NE (HostSequence::checkBlock (p, in, out, false), ""); // beyond the soft clip
    EXPECT_NE (HostSequence::checkBlock (p, in, out, true), "");  // bypass changed the input

    out.setSample (1, 2, 0.0f);
    p.field.v[5] = 1.5f;
    EXPECT_NE (HostSequence::checkBlock (p, in, out, false), ""); // field out of range
}
