/*
 * Builds and wires the header's patch-wide controls onto the given canvas: undo and redo buttons,
 * RANDOM with its four section locks, and the scale button with its size menu. Undo and redo go
 * through stepThroughHistory, whether they come from a button or from keyPressed, and the button
 * states are refreshed only when the processor reports that a step was taken. The scale menu
 * reports a choice as a percentage, which is turned into a factor before it reaches the owner's
 * callback. shownScale only records the scale that was last shown, and showScale must be called
 * for the menu to tick the right item.
 */
#include "editor/HeaderControls.h"

#include "editor/ControlStyle.h"
#include "editor/TendraLook.h"
#include "editor/Theme.h"
#include "processor/PluginProcessor.h"

#include <cmath>

HeaderControls::HeaderControls (TendraAudioProcessor& p, juce::Component& canvas, std::function<void (double)> scaleChosen)
    : processor (p)
{
    // Both history buttons are set up in one loop, where back tells them apart. Each button's
    // click captures its own direction.
    for (auto* button : { &undoButton, &redoButton })
    {
        const bool back = button == &undoButton;
        ControlStyle::widget (*button, ControlTable::widget (back ? "undo" : "redo"));
        button->onClick = [this, back] { stepThroughHistory (back); };
        canvas.addAndMakeVisible (*button);
    }

    // Matches the enabled state and tooltips to the history as it stands when the controls are
    // built.
    updateHistoryButtons();

    ControlStyle::actionButton (randomButton, ControlTable::widget ("random"), Theme::surface, Theme::accentRose);
    randomButton.onClick = [this]
    {
        // The PatchAction named "Random" lives for the whole randomizePatch call, so the
        // randomisation is wrapped in it.
        const PatchAction step (processor, "Random");
        // The lock toggles are passed in the order of the locks array: F, R, E, M.
        processor.randomizePatch (locks[0].getToggleState(), locks[1].getToggleState(),
                                  locks[2].getToggleState(), locks[3].getToggleState());
    };
    canvas.addAndMakeVisible (randomButton);

    ControlStyle::actionButton (scaleButton, ControlTable::widget ("scale"), Theme::surface, Theme::textSecondary);
    // The callback is moved into the click lambda and then copied into each menu callback. The
    // menu item ids are percentages, so a dismissed menu gives 0 and is ignored, and 150 becomes a
    // scale of 1.5.
    scaleButton.onClick = [this, chosen = std::move (scaleChosen)]
    {
        TendraLook::showMenu (scaleMenu (shownScale), scaleButton, [chosen] (int percent)
        {
            if (percent > 0 && chosen)
                chosen (percent / 100.0);
        });
    };
    canvas.addAndMakeVisible (scaleButton);

    const char* letters[] { "F", "R", "E", "M" };

    for (size_t i = 0; i < locks.size(); ++i)
    {
        ControlStyle::widget (locks[i], ControlTable::widget (juce::String ("lock") + letters[i]));
        canvas.addAndMakeVisible (locks[i]);
    }
}

void HeaderControls::stepThroughHistory (bool back)
{
    // The buttons are refreshed only when undo or redo reports that it changed something.
    if (back ? processor.undo() : processor.redo())
        updateHistoryButtons();
}

void HeaderControls::updateHistoryButtons()
{
    const auto& history = processor.getHistory();
    const auto undoName = history.undoName(), redoName = history.redoName();

    undoButton.setEnabled (history.canUndo());
    redoButton.setEnabled (history.canRedo());
    undoButton.setTooltip (history.canUndo() ? "Undo " + undoName : "Nothing to undo (Reseed changes only the field, which a patch does not hold)");
    redoButton.setTooltip (history.canRedo() ? "Redo " + redoName : "Nothing to redo");
}

bool HeaderControls::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    if (! mods.isCtrlDown())
        return false;

    // Uses the typed character when it is printable and the key code otherwise, lowercased, so
    // that a shifted Z still compares equal to 'z'.
    const auto letter = juce::CharacterFunctions::toLowerCase (key.getTextCharacter() >= ' ' ? key.getTextCharacter()
                                                                                             : (juce::juce_wchar) key.getKeyCode());
    // Ctrl+Z undoes and Ctrl+Shift+Z redoes. Ctrl+Y redoes whether or not Shift is held.
    if (letter == 'z')
        stepThroughHistory (! mods.isShiftDown());
    else if (letter == 'y')
        stepThroughHistory (false);
    else
        return false;

    return true;
}

void HeaderControls::showScale (double scale)
{
    shownScale = scale;
    // For example, a scale of 1.25 reads "125%".
    scaleButton.setButtonText (juce::String (juce::roundToInt (scale * 100.0)) + "%");
}

juce::PopupMenu HeaderControls::scaleMenu (double currentScale)
{
    const int sizes[] { 75, 100, 125, 150, 175, 200 };
    // The strict < keeps the earlier size on a tie. For a scale of 0.9, current is 90, which is 15
    // from 75 and 10 from 100, so 100 is ticked.
    const int current = juce::roundToInt (currentScale * 100.0);
    int nearest = sizes[0];

    for (int percent : sizes)
        if (std::abs (percent - current) < std::abs (nearest - current))
            nearest = percent;

    juce::PopupMenu menu;

    for (int percent : sizes)
        menu.addItem (percent, juce::String (percent) + " %", true, percent == nearest);

    return menu;
}
