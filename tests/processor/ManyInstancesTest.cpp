#include <gtest/gtest.h>

#include "presets/UserPresets.h"
#include "support/ManyInstances.h"
#include "support/StateHelpers.h"

#include <memory>

// Thirty-two instances in one process, as a big session has them: each its own patch,
// field, snapshots, drawn paths, history and control-change settings
// (support/ManyInstances.h), all processing 48 kHz blocks of 256 in turn. Each must
// sound, save and remember exactly as the same instance alone would: nothing of one may
// reach another. The user's presets folder is the one thing they share, on purpose.

namespace
{
constexpr int numInstances = 32;
constexpr int blockSize = 256;
constexpr int numBlocks = 188; // a second at 48 kHz

/** Everything an instance leaves: every block's output and control changes, then its
    field, saved state and history. */
struct Record
{
    std::vector<juce::MemoryBlock> blocks;
    std::vector<float> fieldV;
    juce::MemoryBlock state;
    int undoSteps = 0;
    juce::String undoName;
    bool finite = true;

    void add (const juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi)
    {
        juce::MemoryBlock block;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            block.append (buffer.getReadPointer (ch), (size_t) buffer.getNumSamples() * sizeof (float));
            for (int n = 0; n < buffer.getNumSamples(); ++n)
                finite = finite && std::isfinite (buffer.getSample (ch, n));
        }
        block.append (midi.data.begin(), (size_t) midi.data.size());
        blocks.push_back (std::move (block));
    }

    void finish (TendraAudioProcessor& p)
    {
        fieldV = p.field.v;
        state = StateHelpers::save (p);
        undoSteps = p.getHistory().numUndoSteps();
        undoName = p.getHistory().undoName();
    }
};

Record alone (int i)
{
    TendraAudioProcessor p;
    ManyInstances::setUp (p, i, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    Record record;

    for (int b = 0; b < numBlocks; ++b)
    {
        ManyInstances::playBlock (p, i, b, buffer, midi);
        record.add (buffer, midi);
    }

    record.finish (p);
    return record;
}
}

TEST (ManyInstances, ThirtyTwoInTurnEachAsIfAlone)
{
    std::vector<std::unique_ptr<TendraAudioProcessor>> instances;
    for (int i = 0; i < numInstances; ++i)
    {
        instances.push_back (std::make_unique<TendraAudioProcessor>());
        ManyInstances::setUp (*instances.back(), i, blockSize);
    }

    std::vector<Record> records ((size_t) numInstances);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int b = 0; b < numBlocks; ++b)
        for (int i = 0; i < numInstances; ++i)
        {
            ManyInstances::playBlock (*instances[(size_t) i], i, b, buffer, midi);
            records[(size_t) i].add (buffer, midi);
        }

    for (int i = 0; i < numInstances; ++i)
        records[(size_t) i].finish (*instances[(size_t) i]);

    for (int i = 0; i < numInstances; ++i)
    {
        const auto& together = records[(size_t) i];
        EXPECT_TRUE (together.finite) << "instance " << i;

        // Every instance's patch is its own, so sameness with the lone run means something.
        for (int j = 0; j < i; ++j)
            EXPECT_NE (together.state, records[(size_t) j].state) << "instances " << j << " and " << i;

        const auto lone = alone (i);
        ASSERT_EQ (together.blocks.size(), lone.blocks.size());

        int firstDifferentBlock = -1;
        for (size_t b = 0; b < lone.blocks.size() && firstDifferentBlock < 0; ++b)
            if (together.blocks[b] != lone.blocks[b])
                firstDifferentBlock = (int) b;

        EXPECT_EQ (firstDifferentBlock, -1) << "instance " << i << " sounds otherwise among the others";
        EXPECT_TRUE (StateHelpers::bitEqual (together.fieldV, lone.fieldV)) << "instance " << i << "'s field";
        EXPECT_EQ (together.state, lone.state) << "instance " << i << "'s patch, paths or snapshots";
        EXPECT_EQ (together.undoSteps, lone.undoSteps) << "instance " << i << "'s history";
        EXPECT_EQ (together.undoName, lone.undoName) << "instance " << i << "'s history";
    }
}

TEST (ManyInstances, TheyShareTheUserPresetsFolder)
{
    TendraAudioProcessor first, second;
    first.applyPreset (5);
    first.setScanPathFromString (2, "0.1,0.1;0.9,0.5");

    ASSERT_EQ (UserPresets::save ("Made in the first", StateHelpers::save (first)), "");

    // The second instance finds it in its own menu's listing and loads the same patch.
    const auto entry = UserPresets::find ("made in the first");
    ASSERT_TRUE (entry);
    juce::MemoryBlock state;
    juce::String error;
    ASSERT_TRUE (UserPresets::read (entry->file, state, error)) << error;
    auto decoded = TendraAudioProcessor::decodeState (state.getData(), (int) state.getSize());
    ASSERT_TRUE (decoded);
    second.applyState (std::move (*decoded));
    EXPECT_EQ (StateHelpers::save (second), StateHelpers::save (first));

    entry->file.deleteFile();
}
