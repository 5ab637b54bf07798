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
    using HostSequence::Effects;
    EXPECT_EQ (HostSequence::checkBlock (p, in, out, Effects::on), "");

    out.setSample (1, 2, NAN);
    EXPECT_NE (HostSequence::checkBlock (p, in, out, Effects::on), "");     // not finite
    EXPECT_NE (HostSequence::checkBlock (p, in, out, Effects::fading), ""); // not finite from a finite input
    in.setSample (1, 2, NAN);
    EXPECT_EQ (HostSequence::checkBlock (p, in, out, Effects::fading), ""); // the input's own NaN, half mixed in
    EXPECT_EQ (HostSequence::checkBlock (p, in, out, Effects::bypassed), "");
    in.setSample (1, 2, 0.0f);

    out.setSample (1, 2, 2.5f);
    EXPECT_NE (HostSequence::checkBlock (p, in, out, Effects::on), "");       // beyond the soft clip
    EXPECT_NE (HostSequence::checkBlock (p, in, out, Effects::bypassed), ""); // bypass changed the input
    EXPECT_EQ (HostSequence::checkBlock (p, in, out, Effects::fading), "");   // a mix of both

    out.setSample (1, 2, 0.0f);
    p.field.v[5] = 1.5f;
    EXPECT_NE (HostSequence::checkBlock (p, in, out, Effects::on), ""); // field out of range
}
