// Writes the sound fingerprint of every loadable saved state in tests/state/saved-states
// beside it, and removes the fingerprint of any state that no longer loads. For a change
// that moves the sound on purpose: scripts/fingerprints.sh runs it, and the commit says
// what changed the sound.

#include "support/SavedStateFiles.h"
#include "support/SoundFingerprint.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto root = argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]) : SavedStateFiles::folder();
    int printed = 0, unreadable = 0, changed = 0;

    for (const auto& file : SavedStateFiles::all (root))
    {
        const auto target = SavedStateFiles::fingerprintOf (file);
        const auto print = SoundFingerprint::render (SavedStateFiles::read (file));

        if (! print)
        {
            target.deleteFile();
            ++unreadable;
            continue;
        }

        const auto text = SoundFingerprint::toText (*print);

        if (target.loadFileAsString() != text)
        {
            target.replaceWithText (text, false, false, "\n");
            ++changed;
        }

        ++printed;
    }

    std::printf ("%d fingerprints (%d new or changed), %d states that do not load\n", printed, changed, unreadable);
    return 0;
}
