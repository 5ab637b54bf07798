#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

#include "presets/UserPresets.h"

class TendraAudioProcessor;

/** The header's preset selector (ID "preset"): the factory presets, then the user's own,
    then "Save preset...", "Delete preset..." and "Show presets folder". It reads the
    presets folder anew each time it opens; saving asks for a name, deleting asks first,
    and a preset that cannot be read, saved or deleted is said in a message box while the
    window is on screen. Message thread. */
class PresetMenu
{
public:
    PresetMenu (TendraAudioProcessor&, juce::Component& canvas);

    /** Item ids of the menu's own entries; factory presets are 1.., the user's
        firstUserPresetId.. in the order listed. */
    static constexpr int firstUserPresetId = 101, savePresetId = 1001, deletePresetId = 1002, showFolderId = 1003;

    /** Fills the menu as it opens. */
    void refresh();

    /** Saves the patch as the user's preset of that name, replacing one of the same name.
        Returns the problem, empty on success. */
    juce::String saveUserPreset (const juce::String& name);

    /** Loads a user preset (one step of the history); a file that is no Tendra preset
        leaves the patch as it was and says so. */
    bool loadUserPreset (const UserPresets::Entry&);

    /** Deletes the user preset chosen last. Returns the problem, empty on success. */
    juce::String deleteCurrentUserPreset();

    /** The last thing the menu had to tell the user. */
    const juce::String& getLastMessage() const noexcept { return lastMessage; }

private:
    /** A combo box that lets its owner fill it the moment it opens. */
    struct Selector : juce::ComboBox
    {
        std::function<void()> onOpening;

        void showPopup() override
        {
            if (onOpening)
                onOpening();
            juce::ComboBox::showPopup();
        }
    };

    void chosen();
    void showChosenPreset();
    void askForPresetName();
    void askToDeletePreset();
    void tell (const juce::String& title, const juce::String& message);

    TendraAudioProcessor& processor;
    juce::Component& canvas;
    Selector selector;
    std::vector<UserPresets::Entry> listedUserPresets; // as the menu shows them
    juce::String chosenPresetName;                      // shown while no item is selected
    juce::File chosenUserPreset;                        // what "Delete preset..." deletes
    juce::String lastMessage;

    JUCE_DECLARE_NON_COPYABLE (PresetMenu)
};
