#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"
#include "support/FuzzTargets.h"

// Every fuzz target's corpus and crash reproducers pass its check, run as the fuzzer runs
// them: one processor, reset between inputs. A target added to the table is replayed
// here without more ado.

namespace
{
class EveryFuzzTarget : public ::testing::TestWithParam<FuzzTargets::Target>
{
};

std::string targetName (const ::testing::TestParamInfo<FuzzTargets::Target>& info) { return info.param.name; }
}

TEST_P (EveryFuzzTarget, PassesItsCheckOnItsCorpusAndRegressions)
{
    const auto& target = GetParam();
    FuzzProcessor processors;
    const auto corpus = FuzzCorpus::filesIn ((juce::String ("corpus/") + target.folder).toRawUTF8());
    EXPECT_FALSE (corpus.isEmpty()) << "no seeds for " << target.name;

    auto inputs = corpus;
    inputs.addArray (FuzzCorpus::filesIn ((juce::String ("regressions/") + target.folder).toRawUTF8()));

    for (const auto& file : inputs)
    {
        const auto block = FuzzCorpus::load (file);
        EXPECT_EQ (target.check (processors, (const uint8_t*) block.getData(), block.getSize()), "")
            << target.name << ": " << file.getFileName();
    }
}

INSTANTIATE_TEST_SUITE_P (FuzzCorpus, EveryFuzzTarget, ::testing::ValuesIn (FuzzTargets::all), targetName);

TEST (FuzzTargets, TheBuildListsTheTargetsOfTheTable)
{
    // fuzz/targets.txt: what the fuzz build makes and scripts/fuzz.sh runs.
    juce::StringArray listed;
    juce::File (TENDRA_FUZZ_DIR).getChildFile ("targets.txt").readLines (listed);
    listed.removeEmptyStrings();

    juce::StringArray expected;
    for (const auto& target : FuzzTargets::all)
        expected.add (juce::String (target.name) + " " + target.folder);

    juce::StringArray lines; // name and folder; libFuzzer's options may follow
    for (const auto& line : listed)
        if (! line.startsWith ("#"))
        {
            const auto words = juce::StringArray::fromTokens (line, " ", {});
            lines.add (words[0] + " " + words[1]);
        }

    EXPECT_EQ (lines, expected);
}
