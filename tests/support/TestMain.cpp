#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
// Parameter trees and editors need a message manager; no display is required.
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The user's own settings and presets stay out of every test: Tendra looks for
        // them in folders of the run's own, which tests fill as they need.
        userFolders = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tendra-tests", {}, false);
        userFolders.createDirectory();
        setenv ("XDG_CONFIG_HOME", userFolders.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DATA_HOME", userFolders.getChildFile ("data").getFullPathName().toRawUTF8(), 1);

        juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override
    {
        juce.reset();
        userFolders.deleteRecursively();
    }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    juce::File userFolders;
};
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment());
    return RUN_ALL_TESTS();
}
