#include <gtest/gtest.h>

#include "support/SavedStateFiles.h"
#include "support/SoundFingerprint.h"
#include "support/StateHelpers.h"

// Every state an earlier Tendra saved, as hosts keep them and as preset files: the
// factory presets, random patches with drawn paths and snapshots, states of the first
// format Tendra wrote and damaged ones. Each that loads must sound as its fingerprint
// says; each that does not must leave the processor as it was. When the sound changes
// on purpose, scripts/fingerprints.sh writes the fingerprints again and the commit says
// why.

namespace
{
using SoundFingerprint::Difference;

struct Shard
{
    const char* folder;
    int index, count;
    int atLeast; // states the folder holds at least, so that a lost folder shows
};

void PrintTo (const Shard& shard, std::ostream* out)
{
    *out << shard.folder << " " << shard.index + 1 << " of " << shard.count;
}

std::string shardName (const ::testing::TestParamInfo<Shard>& info)
{
    return juce::String (info.param.folder).replaceCharacter ('-', '_').toStdString()
           + (info.param.count > 1 ? "_" + std::to_string (info.param.index + 1) + "_of_" + std::to_string (info.param.count) : "");
}

juce::String describe (const Difference& d)
{
    return "largest difference " + juce::String (d.largest, 3) + " dB (frame " + juce::String (d.worstFrame) + "), mean "
           + juce::String (d.mean, 3) + " dB over " + juce::String (d.comparedFrames) + " frames";
}

class SavedStates : public ::testing::TestWithParam<Shard>
{
};
}

TEST_P (SavedStates, LoadAndSoundAsTheirFingerprintsSay)
{
    const auto& shard = GetParam();
    const auto files = SavedStateFiles::all (SavedStateFiles::folder().getChildFile (shard.folder));
    EXPECT_GE (files.size(), shard.atLeast);

    for (int i = shard.index; i < files.size(); i += shard.count)
    {
        const auto& file = files.getReference (i);
        const auto name = file.getParentDirectory().getFileName() + "/" + file.getFileName();
        const auto state = SavedStateFiles::read (file);
        const auto fingerprint = SavedStateFiles::fingerprintOf (file);

        if (! fingerprint.existsAsFile())
        {
            // A state that does not load changes nothing.
            EXPECT_FALSE (TendraAudioProcessor::decodeState (state.getData(), (int) state.getSize())) << name << " loads";
            TendraAudioProcessor p;
            const auto before = StateHelpers::save (p);
            StateHelpers::load (p, state);
            StateHelpers::takeRequests (p);
            EXPECT_EQ (StateHelpers::save (p), before) << name << " changed the processor";
            continue;
        }

        const auto expected = SoundFingerprint::fromText (fingerprint.loadFileAsString());
        ASSERT_TRUE (expected) << fingerprint.getFileName() << " cannot be read";

        const auto print = SoundFingerprint::render (state);
        ASSERT_TRUE (print) << name << " no longer loads";

        const auto difference = SoundFingerprint::compare (*expected, *print);
        EXPECT_TRUE (SoundFingerprint::isSameSound (difference)) << name << " sounds different: " << describe (difference);
    }
}

INSTANTIATE_TEST_SUITE_P (, SavedStates,
                          ::testing::Values (Shard { "factory", 0, 1, 16 }, Shard { "first-format", 0, 1, 13 },
                                             Shard { "damaged", 0, 1, 25 }, Shard { "random", 0, 4, 240 },
                                             Shard { "random", 1, 4, 240 }, Shard { "random", 2, 4, 240 },
                                             Shard { "random", 3, 4, 240 }),
                          shardName);

TEST (SavedStateFingerprints, EachBelongsToAState)
{
    const auto prints = SavedStateFiles::folder().findChildFiles (juce::File::findFiles, true, "*.fingerprint");
    EXPECT_GE (prints.size(), 250);

    for (const auto& print : prints)
        EXPECT_TRUE (print.getSiblingFile (print.getFileNameWithoutExtension()).existsAsFile()) << print.getFullPathName();
}

TEST (SavedStateFingerprints, TheComparisonHearsATenthOfADecibel)
{
    TendraAudioProcessor p;
    p.applyPreset (1);
    const auto print = SoundFingerprint::render (p);
    EXPECT_TRUE (SoundFingerprint::isSameSound (SoundFingerprint::compare (print, print)));

    const float tenth = 0.1f;
    auto louder = print, oneFrameLouder = print, oneFrameQuieter = print;

    for (auto& frame : louder)
        for (auto& level : frame)
            level += tenth;

    oneFrameLouder[40][1] += 2 * tenth;
    oneFrameQuieter[90][0] -= 2 * tenth;

    EXPECT_FALSE (SoundFingerprint::isSameSound (SoundFingerprint::compare (print, louder)));
    EXPECT_FALSE (SoundFingerprint::isSameSound (SoundFingerprint::compare (print, oneFrameLouder)));
    EXPECT_FALSE (SoundFingerprint::isSameSound (SoundFingerprint::compare (print, oneFrameQuieter)));

    // Frames below the silence floor are not compared; a frame rising above it is.
    auto risen = print;
    risen.back() = { -60.0f, -60.0f };
    auto silent = print, silentOther = print;
    silent.back() = { -95.0f, -95.0f };
    silentOther.back() = { -100.0f, -92.0f };
    EXPECT_TRUE (SoundFingerprint::isSameSound (SoundFingerprint::compare (silent, silentOther)));
    EXPECT_FALSE (SoundFingerprint::isSameSound (SoundFingerprint::compare (silent, risen)));
}
