/*
 * Tests user presets kept as files in a per-user folder: the naming rules, where the folder lives,
 * and saving, listing, loading and deleting through the editor content. The fixture wipes the
 * folder before and after each test and builds an editor over the harness's processor, so its menu
 * and messages can be checked. A saved preset is loaded into a second processor and compared with
 * the patch captured before saving. Damaged or foreign files must fail to load, leave the patch
 * and the undo history as they were, name the file in the message and stay unchanged on disk.
 */
#include <gtest/gtest.h>

#include "editor/TendraContent.h"
#include "presets/UserPresets.h"
#include "state/ParameterIds.h"
#include "support/EditorDriver.h"
#include "support/ProcessorHarness.h"
#include "support/StateHelpers.h"

#include <cstdlib>

namespace
{
// Every test starts with an empty presets folder of its own (the test run points the
// user's data folder at a temporary one).
struct UserPresetsFolder : ::testing::Test
{
    void SetUp() override
    {
        // Deleting here as well as in TearDown means a folder left by an interrupted run cannot
        // leak into this test.
        UserPresets::folder().deleteRecursively();
        content = std::make_unique<TendraContent> (h.processor);
        content->setBounds (0, 0, 920, 600);
    }

    void TearDown() override { UserPresets::folder().deleteRecursively(); }

    // Processes two 16-sample blocks before capturing, the same way the loaded copy is settled
    // later, so both patches are taken at the same point.
    Patch now()
    {
        h.run (16);
        h.run (16);
        return h.processor.capturePatch();
    }

    ProcessorHarness h;
    std::unique_ptr<TendraContent> content;
};
}

TEST (UserPresetNames, TheRules)
{
    struct Case
    {
        juce::String name;
        bool allowed;
    };

    // Up to 64 characters pass and 65 fail. Surrounding spaces and non-ASCII letters are allowed,
    // while empty or blank names, slashes, backslashes, control characters and a leading dot are
    // refused.
    const Case cases[] = {
        { "Night Drive", true },
        { "  padded  ", true },
        { "Ünïcødé ☂", true },
        { juce::String::repeatedString ("x", 64), true },
        { juce::String::repeatedString ("x", 65), false },
        { "", false },
        { "   ", false },
        { "a/b", false },
        { "a\\b", false },
        { "tab\there", false },
        { juce::String ("new") + juce::String::charToString (10) + "line", false },
        { ".hidden", false },
        { "..", false },
    };

    for (const auto& c : cases)
    {
        const auto problem = UserPresets::checkName (c.name);
        // An empty message means the name is accepted; otherwise the message is printed next to
        // the name that failed.
        EXPECT_EQ (problem.isEmpty(), c.allowed) << '"' << c.name << "\": " << problem;
    }
}

TEST (UserPresetNames, TheFolderFollowsXdgDataHome)
{
    const auto saved = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto elsewhere = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tendra-xdg-check");

    // With an absolute path set, the folder is Tendra/Presets beneath it.
    setenv ("XDG_DATA_HOME", elsewhere.getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (UserPresets::folder(), elsewhere.getChildFile ("Tendra/Presets"));

    setenv ("XDG_DATA_HOME", "relative/path", 1); // not absolute: as if unset
    EXPECT_EQ (UserPresets::folder(),
               juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Tendra/Presets"));

    // Puts the earlier value back so later tests see the environment they started with.
    setenv ("XDG_DATA_HOME", saved.toRawUTF8(), 1);
    EXPECT_EQ (UserPresets::folder(), juce::File (saved).getChildFile ("Tendra/Presets"));
}

// A preset keeps the whole patch: parameters, scan paths and snapshots.
TEST_F (UserPresetsFolder, SavedThenLoadedIsThePatchAndTheMenuListsIt)
{
    auto& p = h.processor;
    p.applyPreset (4);
    p.setScanPathFromString (2, "0.2,0.3;0.7,0.9;0.4,0.1");
    StateHelpers::captureConstant (p, 0, 0.25f, 0.75f);
    const auto saved = now();

    // An empty result means the save worked. "zebra" is saved first, so the menu order checked
    // below follows the names, not the order of saving.
    EXPECT_EQ (content->saveUserPreset ("zebra"), "");
    EXPECT_EQ (content->saveUserPreset ("Night Drive"), "");
    EXPECT_TRUE (UserPresets::fileFor ("Night Drive").existsAsFile());
    // No file with the .part extension is left in the folder after the saves.
    EXPECT_EQ (UserPresets::folder().findChildFiles (juce::File::findFiles, false, "*.part").size(), 0);

    // The menu reads the folder as it opens: the user's presets by name, after the factory's.
    content->refreshPresetMenu();
    auto& menu = EditorDriver::child<juce::ComboBox> (*content, "preset");
    const int factory = (int) TendraPresets::all().size();
    EXPECT_EQ (menu.getItemText (factory), "Night Drive");
    EXPECT_EQ (menu.getItemText (factory + 1), "zebra");
    EXPECT_TRUE (menu.isItemEnabled (TendraContent::deletePresetId)); // "Night Drive" was saved last

    ProcessorHarness other;
    TendraContent otherContent (other.processor);
    // The lookup ignores case: the lowercase name finds "Night Drive".
    const auto entry = UserPresets::find ("night drive");
    ASSERT_TRUE (entry.has_value());
    EXPECT_TRUE (otherContent.loadUserPreset (*entry));
    other.run (16);
    other.run (16);
    // Exactly, but for the paths' points, which a saved state keeps to four decimals.
    auto loaded = other.processor.capturePatch();
    ASSERT_EQ (loaded.paths[2].size(), saved.paths[2].size());
    for (size_t n = 0; n < loaded.paths.size(); ++n)
    {
        ASSERT_EQ (loaded.paths[n].size(), saved.paths[n].size());
        for (size_t j = 0; j < loaded.paths[n].size(); ++j)
        {
            EXPECT_NEAR (loaded.paths[n][j].x, saved.paths[n][j].x, 0.5e-4f);
            EXPECT_NEAR (loaded.paths[n][j].y, saved.paths[n][j].y, 0.5e-4f);
        }
    }
    // Once the points have passed the tolerance check, the saved paths are copied in so sameAs
    // compares everything else exactly.
    loaded.paths = saved.paths;
    EXPECT_TRUE (loaded.sameAs (saved));
    // The load is recorded as one undo step named after the preset.
    EXPECT_EQ (other.processor.getHistory().undoName(), "Preset: Night Drive");

    EXPECT_EQ (content->deleteCurrentUserPreset(), "");
    EXPECT_FALSE (UserPresets::fileFor ("Night Drive").existsAsFile());
    EXPECT_TRUE (UserPresets::fileFor ("zebra").existsAsFile());
    EXPECT_NE (content->deleteCurrentUserPreset(), ""); // none chosen any more
}

// A file that cannot be read or is no Tendra state changes nothing, is reported by
// name, and is left as it is.
TEST_F (UserPresetsFolder, ADamagedOrForeignFileChangesNothing)
{
    auto& p = h.processor;
    p.applyPreset (2);
    const auto before = now();
    const int steps = p.getHistory().numUndoSteps();
    ASSERT_TRUE (UserPresets::folder().createDirectory());

    juce::MemoryBlock good;
    p.getStateInformation (good);
    // The first 20 bytes of a valid state, cut off partway through.
    juce::MemoryBlock cut (good.getData(), 20);

    juce::MemoryBlock foreign;
    // Valid binary XML whose root element is not a Tendra state.
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("SomeOtherPlugin"), foreign);

    const std::pair<const char*, juce::MemoryBlock> files[] = {
        { "Cut short", cut },
        { "Another plug-in", foreign },
        { "Plain text", juce::MemoryBlock ("just some words", 15) },
        { "Empty", juce::MemoryBlock() },
    };

    for (const auto& [name, bytes] : files)
    {
        const auto file = UserPresets::fileFor (name);
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

        // Each file exists under a valid name, so only its contents can make the load fail.
        EXPECT_FALSE (content->loadUserPreset ({ name, file })) << name;
        EXPECT_TRUE (now().sameAs (before)) << name;
        EXPECT_EQ (p.getHistory().numUndoSteps(), steps) << name;
        EXPECT_TRUE (content->getLastMessage().contains (file.getFullPathName())) << name;

        juce::MemoryBlock still;
        file.loadFileAsData (still);
        EXPECT_EQ (still.getSize(), bytes.getSize()) << name;
        if (bytes.getSize() > 0) // the framework compares two empty blocks through a null pointer
        {
            EXPECT_EQ (still, bytes) << name;
        }
    }
}
