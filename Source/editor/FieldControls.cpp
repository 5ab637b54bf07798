/*
 * Builds the field controls on the caller's canvas and wires each one to the processor. Reseed
 * sends a reseed request. The two snapshot buttons capture or clear slots 0 and 1. The pattern
 * selector writes a pattern's feed and kill. Every action except Reseed runs inside a PatchAction
 * named for it, so what it changes counts as one step of the patch history. The constructor also
 * marks the pattern menu once, and updateSnapshotButtons can be called at any later time to bring
 * the buttons' dots in line with the processor's snapshot slots.
 */
#include "editor/FieldControls.h"

#include "editor/ControlStyle.h"
#include "editor/Theme.h"
#include "field/FieldPatterns.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

FieldControls::FieldControls (TendraAudioProcessor& p, juce::Component& canvas) : processor (p)
{
    ControlStyle::actionButton (reseedButton, ControlTable::widget ("reseed"), Theme::surfaceRaised, Theme::textPrimary);
    reseedButton.onClick = [this] { processor.requestReseed(); };
    canvas.addAndMakeVisible (reseedButton);

    for (int s = 0; s < (int) slots.size(); ++s)
    {
        auto& button = slots[(size_t) s];
        // Slot 0 takes the snapshotA row and slot 1 the snapshotB row; the row's text is both the
        // label and the letter in the history step's name.
        const auto& row = ControlTable::widget (s == 0 ? "snapshotA" : "snapshotB");
        ControlStyle::widget (button, row);
        button.setButtonText (row.text);
        // s and the letter are captured by value, so each button's callbacks keep their own slot
        // once the loop has moved on.
        button.onCapture = [this, s, letter = row.text]
        {
            const PatchAction step (processor, "Capture Snapshot " + letter);
            processor.snapshots.requestCapture (s);
        };
        button.onClear = [this, s, letter = row.text]
        {
            const PatchAction step (processor, "Clear Snapshot " + letter);
            processor.snapshots.requestClear (s);
        };
        canvas.addAndMakeVisible (button);
    }

    juce::StringArray patternNames;
    for (const auto& pattern : FieldPatterns::all)
        patternNames.add (pattern.name);

    // The selector shows its placeholder until the user picks a pattern; nothing binds it,
    // so it never follows a change made elsewhere.
    ControlStyle::placeholderSelector (patternSelector, ControlTable::widget ("pattern"));
    // Item ids start at 1, so id minus one indexes FieldPatterns::all; markMovingPatterns relies
    // on this and must run after the items exist.
    patternSelector.addItemList (patternNames, 1);
    markMovingPatterns();
    patternSelector.onChange = [this]
    {
        const int i = patternSelector.getSelectedItemIndex();
        // The index is -1 while the placeholder shows, so nothing is written until a real pick;
        // the upper bound guards against an item past the table.
        if (i >= 0 && i < (int) FieldPatterns::all.size())
        {
            const auto& pattern = FieldPatterns::all[(size_t) i];
            const PatchAction step (processor, juce::String ("Pattern: ") + pattern.name);
            // Feed and kill are written under the same PatchAction, so undo restores both at once.
            processor.setParam (ParamId::feed, pattern.feed);
            processor.setParam (ParamId::kill, pattern.kill);
        }
    };
    canvas.addAndMakeVisible (patternSelector);
}

// Beside each pattern's name in the menu, in the manual's words, whether it keeps moving on
// its own; the items' texts, ids and order stay.
void FieldControls::markMovingPatterns()
{
    for (juce::PopupMenu::MenuItemIterator item (*patternSelector.getRootMenu()); item.next();)
    {
        const int index = item.getItem().itemID - 1;

        // Items without a pattern, such as separators with id 0 (index -1), are skipped and keep
        // their text.
        if (index >= 0 && index < (int) FieldPatterns::all.size())
            item.getItem().shortcutKeyDescription = FieldPatterns::movement (FieldPatterns::all[(size_t) index]);
    }
}

void FieldControls::updateSnapshotButtons()
{
    for (size_t s = 0; s < slots.size(); ++s)
    {
        const bool filled = processor.snapshots.isFilled ((int) s);

        // Only a slot whose flag differs is repainted, so calling this when nothing changed costs
        // no repaint.
        if (slots[s].filled != filled)
        {
            slots[s].filled = filled;
            slots[s].repaint();
        }
    }
}
