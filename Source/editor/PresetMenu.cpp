/*
 * Builds and drives the header's preset combo box. refresh refills it each time the popup opens
 * through Selector::onOpening, and chosen dispatches on the selected id. chosenPresetName and
 * chosenUserPreset record the last preset loaded or saved, so the box can show its name and Delete
 * knows its file. Every failure goes through tell, which stores the message and opens a box only
 * while the canvas is showing.
 */
#include "editor/PresetMenu.h"

#include "editor/ControlStyle.h"
#include "editor/TendraLook.h"
#include "presets/TendraPresets.h"
#include "processor/PluginProcessor.h"

PresetMenu::PresetMenu (TendraAudioProcessor& p, juce::Component& c) : processor (p), canvas (c)
{
    ControlStyle::placeholderSelector (selector, ControlTable::widget ("preset"));
    selector.onOpening = [this] { refresh(); };
    selector.onChange = [this] { chosen(); };
    canvas.addAndMakeVisible (selector);
    // Filled once here as well, so the box has items and shows the right state before it is first
    // opened.
    refresh();
}

void PresetMenu::refresh()
{
    // Cleared without notification, so rebuilding the list never fires chosen().
    selector.clear (juce::dontSendNotification);

    const auto& factory = TendraPresets::all();
    // Factory preset i gets id i + 1 because a ComboBox treats id 0 as no selection; chosen()
    // subtracts the 1 again.
    for (int i = 0; i < (int) factory.size(); ++i)
        selector.addItem (factory[(size_t) i].name, i + 1);

    // Kept as listed, so the id the user picks maps back to the entry that was shown, whatever
    // happens to the folder before the choice.
    listedUserPresets = UserPresets::list();

    if (! listedUserPresets.empty())
    {
        selector.addSeparator();
        for (int i = 0; i < (int) listedUserPresets.size(); ++i)
            selector.addItem (listedUserPresets[(size_t) i].name, firstUserPresetId + i);
    }

    selector.addSeparator();
    selector.addItem ("Save preset...", savePresetId);
    selector.addItem ("Delete preset...", deletePresetId);
    // Greyed out unless the last chosen preset is a user file that still exists; choosing a
    // factory preset sets chosenUserPreset to an empty File.
    selector.setItemEnabled (deletePresetId, chosenUserPreset.existsAsFile());
    selector.addItem ("Show presets folder", showFolderId);
    showChosenPreset();
}

void PresetMenu::showChosenPreset()
{
    // onChange is unhooked while the text is set, so showing the name cannot re-enter chosen();
    // the setter restores it when it goes out of scope.
    const juce::ScopedValueSetter<std::function<void()>> silent (selector.onChange, nullptr);

    if (chosenPresetName.isEmpty())
        selector.setSelectedId (0, juce::dontSendNotification);
    else
        selector.setText (chosenPresetName, juce::dontSendNotification);
}

void PresetMenu::chosen()
{
    const int id = selector.getSelectedId();
    const auto& factory = TendraPresets::all();

    // With 10 factory presets, for example, id 3 passes this test and applies preset index 2.
    if (id >= 1 && id <= (int) factory.size())
    {
        const auto& preset = factory[(size_t) id - 1];
        const PatchAction step (processor, "Preset: " + preset.name);
        processor.applyPreset (id - 1);
        chosenPresetName = preset.name;
        chosenUserPreset = juce::File();
        return;
    }

    // The box is shown again afterwards because a failed load leaves chosenPresetName as it was,
    // which puts the previous name back in place of the picked item.
    if (id >= firstUserPresetId && id < firstUserPresetId + (int) listedUserPresets.size())
    {
        loadUserPreset (listedUserPresets[(size_t) (id - firstUserPresetId)]);
        showChosenPreset();
        return;
    }

    showChosenPreset(); // the menu's own entries are actions, never a choice to show

    if (id == savePresetId)
    {
        askForPresetName();
    }
    else if (id == deletePresetId)
    {
        askToDeletePreset();
    }
    else if (id == showFolderId)
    {
        // The folder is created first, so showing it works even before any preset was saved.
        const auto folder = UserPresets::folder();
        folder.createDirectory();
        folder.startAsProcess();
    }
}

bool PresetMenu::loadUserPreset (const UserPresets::Entry& entry)
{
    juce::MemoryBlock block;
    juce::String error;
    std::optional<TendraAudioProcessor::DecodedState> state;

    // decodeState runs only if the file was read. A read failure fills error, while a decode
    // failure leaves it empty and the generic message below is used.
    if (UserPresets::read (entry.file, block, error))
        state = TendraAudioProcessor::decodeState (block.getData(), (int) block.getSize());

    if (! state)
    {
        tell ("Preset", error.isNotEmpty() ? error : "The preset file " + entry.file.getFullPathName() + " cannot be loaded.");
        return false;
    }

    {
        const PatchAction step (processor, "Preset: " + entry.name);
        processor.applyUserPreset (std::move (*state));
    }

    chosenPresetName = entry.name;
    chosenUserPreset = entry.file;
    return true;
}

juce::String PresetMenu::saveUserPreset (const juce::String& name)
{
    juce::MemoryBlock state;
    // The patch is serialised the same way the host saves it, which is the form decodeState reads
    // back in loadUserPreset.
    processor.getStateInformation (state);

    if (auto problem = UserPresets::save (name, state); problem.isNotEmpty())
        return problem;

    chosenPresetName = name.trim();
    chosenUserPreset = UserPresets::fileFor (name);
    refresh();
    return {};
}

juce::String PresetMenu::deleteCurrentUserPreset()
{
    if (! chosenUserPreset.existsAsFile())
        return "No preset of yours is chosen.";

    if (! chosenUserPreset.deleteFile())
        return "The preset file " + chosenUserPreset.getFullPathName() + " cannot be deleted.";

    chosenUserPreset = juce::File();
    chosenPresetName.clear();
    refresh();
    return {};
}

void PresetMenu::tell (const juce::String& title, const juce::String& message)
{
    // Stored even when no box can be shown, so getLastMessage still reports the problem while the
    // window is hidden.
    lastMessage = message;

    if (canvas.isShowing())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, {}, &canvas);
}

// Dialogs are asynchronous: the window never runs a modal loop of its own. They open on
// the canvas, which deletes them when it goes; the menu lives as long as the canvas, so a
// pointer to the canvas tells whether it is still there.
void PresetMenu::askForPresetName()
{
    auto* dialog = new juce::AlertWindow ("Save preset", "A name for this preset:", juce::MessageBoxIconType::NoIcon, &canvas);
    // Prefilled with the current user preset's name, so saving over it takes only Enter; after a
    // factory preset the field starts empty.
    dialog->addTextEditor ("name", chosenUserPreset.existsAsFile() ? chosenPresetName : juce::String());
    dialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    TendraLook::placeDialog (*dialog, canvas);

    const juce::Component::SafePointer<juce::Component> safe (&canvas);
    dialog->enterModalState (true, juce::ModalCallbackFunction::create ([this, safe, dialog] (int result)
    {
        // result 1 is the Save button; Cancel and Escape give 0.
        if (safe == nullptr || result != 1)
            return;

        const auto name = dialog->getTextEditorContents ("name").trim();

        if (const auto problem = UserPresets::checkName (name); problem.isNotEmpty())
        {
            tell ("Save preset", problem);
            return;
        }

        auto save = [this, safe, name]
        {
            if (safe != nullptr)
                if (const auto problem = saveUserPreset (name); problem.isNotEmpty())
                    tell ("Save preset", problem);
        };

        // An existing file of that name is replaced only after the user confirms; any nonzero
        // answer means Replace.
        if (UserPresets::fileFor (name).existsAsFile())
            juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, "Save preset",
                                                "A preset named \"" + name + "\" exists. Replace it?", "Replace", "Cancel", safe,
                                                juce::ModalCallbackFunction::create ([save] (int replace) { if (replace != 0) save(); }));
        else
            save();
    }), true);

    // Typing a name and Enter saves: the name field has the keys from the start.
    if (auto* field = dialog->getTextEditor ("name"))
        field->grabKeyboardFocus();
}

void PresetMenu::askToDeletePreset()
{
    // Nothing is asked when no user preset is chosen, which is also when the menu entry is
    // disabled.
    if (! chosenUserPreset.existsAsFile())
        return;

    const juce::Component::SafePointer<juce::Component> safe (&canvas);
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, "Delete preset",
                                        "Delete the preset \"" + chosenPresetName + "\"?", "Delete", "Cancel", &canvas,
                                        juce::ModalCallbackFunction::create ([this, safe] (int confirmed)
                                        {
                                            if (safe != nullptr && confirmed != 0)
                                                if (const auto problem = deleteCurrentUserPreset(); problem.isNotEmpty())
                                                    tell ("Delete preset", problem);
                                        }));
}
