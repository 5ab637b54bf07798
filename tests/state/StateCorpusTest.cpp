#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"
#include "support/StateInvariants.h"

// Every input of the state reader's fuzzer's corpus and every input it ever broke the
// reader with, through setStateInformation: the processor stays valid, snapshots are
// untouched or whole, and what it then saves loads back to itself. One processor, reset
// between inputs, as the fuzzer runs them.

namespace
{
void replay (const juce::Array<juce::File>& files)
{
    FuzzProcessor processors;

    for (const auto& file : files)
    {
        juce::MemoryBlock block;
        ASSERT_TRUE (file.loadFileAsData (block)) << file.getFullPathName();
        EXPECT_EQ (StateInvariants::checkBlock (block.getData(), (int) block.getSize(), processors), "") << file.getFileName();
    }
}
}

TEST (StateCorpus, SeedStatesLoadIntoAValidProcessor)
{
    const auto files = FuzzCorpus::filesIn ("corpus/state");
    EXPECT_GE (files.size(), 5);
    replay (files);
}

TEST (StateCorpus, CrashReproducersStayHarmless)
{
    const auto files = FuzzCorpus::filesIn ("regressions/state");
    EXPECT_GE (files.size(), 1);
    replay (files);
}

TEST (StateCorpus, TheCheckNoticesADamagedSlot)
{
    // The invariant itself must be able to fail: a slot changed behind the load's back.
    juce::MemoryBlock block;
    ASSERT_TRUE (juce::File (TENDRA_FUZZ_DIR).getChildFile ("corpus/state/fresh.state").loadFileAsData (block));

    TendraAudioProcessor p;
    StateInvariants::prepareKnownState (p);
    const ReactionDiffusion before = p.field;
    p.setStateInformation (block.getData(), (int) block.getSize());
    StateHelpers::takeRequests (p);
    EXPECT_EQ (StateInvariants::checkAfterLoad (p, before, block.getData(), (int) block.getSize()), "");

    p.field.snapV[0][100] = 0.5f;
    EXPECT_NE (StateInvariants::checkAfterLoad (p, before, block.getData(), (int) block.getSize()), "");
}
