/*
 * Gives each learnable control a MIDI-learn context menu, adds a button that lists every mapping,
 * and shows short status messages in a popup on the canvas. A menu choice goes through choose to
 * startLearning, forget, forgetAll or saveAsDefault. Learning is finished by update, which must be
 * called regularly: it takes a heard controller from the processor's mappings, ends the learning
 * when listening stopped elsewhere, expires timed messages, and calls refresh when the mappings'
 * change count moves. learningParameter is -1 when nothing is learning, so only one control learns
 * at a time. Every change to the mappings is made inside a PatchAction.
 */
#include "editor/MidiLearnMenus.h"

#include "editor/ControlStyle.h"
#include "editor/TendraLook.h"
#include "editor/Theme.h"
#include "processor/PluginProcessor.h"
#include "state/UserSettings.h"

namespace
{
constexpr juce::uint32 messageMs = 4000; // how long what was done is said
}

MidiLearnMenus::MidiLearnMenus (TendraAudioProcessor& p, juce::Component& c, const std::vector<LearnableControl*>& learnable)
    : processor (p), canvas (c)
{
    for (auto* control : learnable)
    {
        // A control's component ID must be a parameter ID. A control whose ID is not one asserts
        // in debug builds and otherwise gets no menu.
        auto* parameter = processor.apvts.getParameter (control->asComponent().getComponentID());
        jassert (parameter != nullptr);

        if (parameter == nullptr)
            continue;

        controls.push_back ({ control, parameter->getParameterIndex(), parameter->getName (64) });
        // Only the parameter index is captured, so the menu is rebuilt from the current mappings
        // on every right-click.
        control->onMenuRequested = [this, control, index = parameter->getParameterIndex()]
        {
            TendraLook::showMenu (menuFor (index), control->asComponent(), [this, index] (int item) { choose (index, item); });
        };
    }

    const auto& row = ControlTable::widget ("midiLearned");
    ControlStyle::actionButton (listButton, row, Theme::surface, Theme::textSecondary);
    listTooltip = row.tooltip;
    listButton.onClick = [this]
    {
        TendraLook::showMenu (listMenu(), listButton, [this] (int item) { choose (-1, item); });
    };
    canvas.addAndMakeVisible (listButton);

    // The popup is added hidden and is shown only by say.
    canvas.addChildComponent (statusPopup);
    // Sets the initial titles and the list button's tooltip.
    refresh();
}

MidiLearnMenus::~MidiLearnMenus()
{
    // Stops any learning so the processor is not left listening, then clears the menu callbacks,
    // which capture this.
    cancelLearning();

    for (const auto& c : controls)
        c.control->onMenuRequested = nullptr;

    canvas.removeChildComponent (&statusPopup);
}

juce::String MidiLearnMenus::describe (MidiController controller)
{
    return "CC " + juce::String (controller.number) + " (channel " + juce::String (controller.channel) + ")";
}

juce::String MidiLearnMenus::nameOf (int parameter) const
{
    // Prefers the name stored for a control, then the processor's parameter name, and falls back
    // to an empty string.
    if (const auto* c = controlOf (parameter))
        return c->name;

    if (auto* p = processor.getParameters()[parameter])
        return p->getName (64);

    return {};
}

const MidiLearnMenus::Control* MidiLearnMenus::controlOf (int parameter) const
{
    for (const auto& c : controls)
        if (c.parameter == parameter)
            return &c;

    return nullptr;
}

//==============================================================================
juce::PopupMenu MidiLearnMenus::menuFor (int parameter) const
{
    const auto controller = processor.midiMappings.get().controllerOf (parameter);
    juce::PopupMenu menu;

    // The header reads, for example, "Name: CC 74 (channel 1)", or "Name: no MIDI CC" when the
    // parameter is unmapped.
    menu.addSectionHeader (nameOf (parameter) + ": " + (controller ? describe (*controller) : juce::String ("no MIDI CC")));
    // The Learn item is ticked while this parameter is the one learning, and choosing it again
    // cancels the learning.
    menu.addItem (learnItem, "Learn MIDI CC", true, learningParameter == parameter);

    if (controller)
        menu.addItem (forgetItem, "Forget " + describe (*controller));

    menu.addSeparator();
    menu.addItem (saveAsDefaultItem, "Save mappings as default");
    return menu;
}

juce::PopupMenu MidiLearnMenus::listMenu() const
{
    const auto map = processor.midiMappings.get();
    juce::PopupMenu menu;
    menu.addSectionHeader ("MIDI learn");

    // A disabled hint item whose id lies below the forget range, so it can never be mistaken for a
    // listed forget.
    if (map.empty())
        menu.addItem (firstForgetListedItem - 1, "Right-click a control to learn a MIDI CC", false);

    for (int p = 0; p < ParamIndex::count; ++p)
    {
        if (const auto controller = map.controllerOf (p))
        {
            juce::PopupMenu forgetIt;
            // The id is firstForgetListedItem plus the parameter index, and choose recovers the
            // index by subtracting.
            forgetIt.addItem (firstForgetListedItem + p, "Forget " + describe (*controller));
            menu.addSubMenu (nameOf (p) + ": " + describe (*controller), forgetIt);
        }
    }

    menu.addSeparator();
    menu.addItem (saveAsDefaultItem, "Save mappings as default");
    menu.addItem (forgetAllItem, "Forget all", ! map.empty());
    return menu;
}

juce::StringArray MidiLearnMenus::listMappings() const
{
    const auto map = processor.midiMappings.get();
    juce::StringArray lines;

    for (int p = 0; p < ParamIndex::count; ++p)
        if (const auto controller = map.controllerOf (p))
            lines.add (nameOf (p) + ": " + describe (*controller));

    return lines;
}

void MidiLearnMenus::choose (int parameter, int item)
{
    // Remembered so saveAsDefault can place its message beside the control whose menu was used.
    // The list menu passes -1.
    menuParameter = parameter;

    // The listed forget ids form a whole range, so they are tested first, before the fixed item
    // ids.
    if (item >= firstForgetListedItem)
        forget (item - firstForgetListedItem);
    else if (item == learnItem && learningParameter == parameter)
        cancelLearning(); // a second "Learn" ends it
    else if (item == learnItem)
        startLearning (parameter);
    else if (item == forgetItem)
        forget (parameter);
    else if (item == saveAsDefaultItem)
        saveAsDefault();
    else if (item == forgetAllItem)
        forgetAll();
}

//==============================================================================
void MidiLearnMenus::startLearning (int parameter)
{
    // Only controls collected in the constructor can learn.
    const auto* c = controlOf (parameter);

    if (c == nullptr)
        return;

    // Any earlier learning is cancelled first, which clears its outline and message before this
    // one starts.
    cancelLearning();
    learningParameter = parameter;
    c->control->setLearning (true);
    processor.midiMappings.listen();
    // Passing false means the message has no deadline, so it stays until the learning ends.
    say ("Move a control on your MIDI device for " + c->name + " (Esc cancels)", c->control->asComponent(), false);
}

void MidiLearnMenus::cancelLearning()
{
    // When nothing is learning this returns early, so hideStatus is not called and a timed message
    // stays up.
    if (learningParameter < 0)
        return;

    // The exchange sets learningParameter to -1 before the outline is cleared and listening stops.
    if (const auto* c = controlOf (std::exchange (learningParameter, -1)))
        c->control->setLearning (false);

    processor.midiMappings.stopListening();
    hideStatus();
}

void MidiLearnMenus::hideStatus()
{
    status = {};
    statusUntil = 0;
    statusPopup.setVisible (false);
}

bool MidiLearnMenus::keyPressed (const juce::KeyPress& key)
{
    if (learningParameter < 0 || key != juce::KeyPress (juce::KeyPress::escapeKey))
        return false;

    cancelLearning();
    return true;
}

void MidiLearnMenus::update()
{
    // A statusUntil of 0 means the message has no deadline, so only timed messages expire here.
    if (statusUntil != 0 && juce::Time::getMillisecondCounter() >= statusUntil)
        hideStatus();

    if (learningParameter >= 0)
    {
        // A heard controller finishes the learning. Otherwise, if listening stopped without one,
        // the learning here is cancelled as well.
        if (const auto heard = processor.midiMappings.takeHeard())
            learned (*heard);
        else if (! processor.midiMappings.isListening()) // another window of this instance learned it
            cancelLearning();
    }

    // Also catches mappings changed elsewhere, so the titles and tooltip follow them.
    if (processor.midiMappings.changeCount() != shownChanges)
        refresh();
}

// The controller goes to the control that learned it, from whichever control held it.
void MidiLearnMenus::learned (MidiController controller)
{
    // The parameter is read before cancelLearning resets learningParameter to -1.
    const int parameter = learningParameter;
    const auto* c = controlOf (parameter);
    cancelLearning();

    if (c == nullptr)
        return;

    const auto before = processor.midiMappings.get();
    const int holder = before.parameterOf (controller);

    // Binding a controller that already belongs to this parameter changes nothing, so no history
    // step is recorded. A holder below zero means no parameter held the controller.
    if (holder != parameter)
    {
        const PatchAction step (processor, "MIDI learn: " + c->name);
        processor.midiMappings.bind (parameter, controller);
    }

    refresh();
    say (c->name + " now follows " + describe (controller)
             + (holder >= 0 && holder != parameter ? ", taken from " + nameOf (holder) : juce::String()),
         c->control->asComponent(), true);
}

void MidiLearnMenus::forget (int parameter)
{
    const auto controller = processor.midiMappings.get().controllerOf (parameter);

    if (! controller)
        return;

    {
        // The inner scope ends the PatchAction before refresh and the message.
        const PatchAction step (processor, "Forget MIDI CC: " + nameOf (parameter));
        processor.midiMappings.forget (parameter);
    }

    refresh();

    const auto* c = controlOf (parameter);
    // The message goes beside the control when it is showing, and beside the list button
    // otherwise.
    say (nameOf (parameter) + " no longer follows " + describe (*controller),
         c != nullptr && c->control->asComponent().isShowing() ? c->control->asComponent() : static_cast<juce::Component&> (listButton),
         true);
}

void MidiLearnMenus::forgetAll()
{
    if (processor.midiMappings.get().empty())
        return;

    {
        const PatchAction step (processor, "Forget all MIDI CCs");
        // Replaces the mappings with an empty set in one step.
        processor.midiMappings.set ({});
    }

    refresh();
    say ("No control follows a MIDI CC any more", listButton, true);
}

juce::String MidiLearnMenus::saveAsDefault()
{
    // An empty string means the save succeeded, and any other string is the error to show.
    const auto problem = UserSettings::saveMidiMappings (processor.midiMappings.get());

    if (problem.isNotEmpty())
    {
        status = problem;

        // The alert is shown only while the canvas is on screen. In either case the status text
        // keeps the problem, but the popup is not shown.
        if (canvas.isShowing())
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Save mappings as default", problem, {}, &canvas);

        return problem;
    }

    const auto* chosenFrom = controlOf (menuParameter);
    say ("New instances start with these mappings",
         chosenFrom != nullptr && chosenFrom->control->asComponent().isShowing() ? chosenFrom->control->asComponent()
                                                                                  : static_cast<juce::Component&> (listButton),
         true);
    return {};
}

//==============================================================================
// The titles name each control's controller, for screen readers; the tooltips stay.
void MidiLearnMenus::refresh()
{
    // Records the change count so update does not refresh again until the mappings change.
    shownChanges = processor.midiMappings.changeCount();
    const auto map = processor.midiMappings.get();

    for (const auto& c : controls)
    {
        const auto controller = map.controllerOf (c.parameter);
        c.control->asComponent().setTitle (controller ? c.name + ", MIDI " + describe (*controller) : c.name);
    }

    const auto lines = listMappings();
    // The tooltip is the list button's own text, followed by one line per mapping.
    listButton.setTooltip (lines.isEmpty() ? listTooltip : listTooltip + "\n" + lines.joinIntoString ("\n"));
}

void MidiLearnMenus::say (const juce::String& text, juce::Component& near, bool forAWhile)
{
    status = text;
    // Unsigned addition can wrap to 0, and jmax to 1 keeps the deadline nonzero, because 0 means
    // "no deadline".
    statusUntil = forAWhile ? juce::jmax (1u, juce::Time::getMillisecondCounter() + messageMs) : 0;

    // One popup's height further out than the control's value popup, so both read.
    const auto place = canvas.getLocalArea (&near, near.getLocalBounds()).expanded (0, ValuePopup::height + ValuePopup::gap);
    statusPopup.show (text, place, canvas.getLocalBounds());
}
