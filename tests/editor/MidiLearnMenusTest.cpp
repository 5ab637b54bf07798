#include <gtest/gtest.h>

#include "editor/TendraContent.h"
#include "editor/Theme.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"
#include "state/ParameterLayout.h"
#include "state/UserSettings.h"
#include "support/EditorDriver.h"
#include "support/ProcessorHarness.h"
#include "support/SimulatedMouse.h"

// MIDI learn as a user meets it: a right-click on a control opens its menu in the
// window's look, "Learn MIDI CC" outlines the control until a controller arrives through
// the processor, which then moves it; the menu, the control's accessible title and the
// MIDI page's list name the mapping; "Forget" lets it go; each is a step of the history.

namespace
{
using EditorDriver::popupsOn;

struct Learn : ::testing::Test
{
    void SetUp() override
    {
        UserSettings::file().deleteFile();
        content = std::make_unique<TendraContent> (p);
        content->setBounds (0, 0, 920, 600);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        content.reset();
        EditorDriver::pumpFor (30);
        UserSettings::file().deleteFile();
    }

    template <typename T = juce::Component>
    T& get (const juce::String& id) { return EditorDriver::child<T> (*content, id); }

    LearnableControl& learnable (const juce::String& id) { return *dynamic_cast<LearnableControl*> (&get (id)); }

    static int indexOf (const juce::String& id) { return TendraParams::indexOf (id); }

    void rightClick (juce::Component& c, juce::Point<float> at)
    {
        SimulatedMouse (c).click (at, juce::ModifierKeys::rightButtonModifier);
    }

    void rightClick (const juce::String& id) { rightClick (get (id), get (id).getLocalBounds().getCentre().toFloat()); }

    /** The menus open on the canvas, the newest last (the learning's message is none). */
    juce::Array<juce::Component*> menus()
    {
        auto open = popupsOn (*content);
        open.removeFirstMatchingValue (&content->getMidiLearn().getStatusComponent());
        return open;
    }

    /** Chooses the n-th item that can be chosen (0 first) of the newest menu from the
        keyboard, as a user can, and lets the choice arrive. */
    void choose (int n)
    {
        const auto open = menus();
        ASSERT_FALSE (open.isEmpty()) << "no menu open";
        auto* menu = open.getLast();
        for (int i = 0; i <= n; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (EditorDriver::pumpUntil ([this] { return menus().isEmpty(); })) << "the menu stayed open";
        EditorDriver::pumpFor (20); // the choice arrives after the menu has gone
    }

    /** The texts of a menu's items, headers included. */
    static juce::StringArray texts (const juce::PopupMenu& menu)
    {
        juce::StringArray result;
        juce::PopupMenu::MenuItemIterator items (menu);
        while (items.next())
            if (! items.getItem().isSeparator)
                result.add (items.getItem().text);
        return result;
    }

    /** A block carrying one control change, as the host delivers it; then the window's tick. */
    void send (int channel, int number, int value)
    {
        h.midi.clear();
        h.midi.addEvent (juce::MidiMessage::controllerEvent (channel, number, value), 17);
        h.run (64);
        content->timerCallback();
    }

    MidiMap mappings() { return p.midiMappings.get(); }

    EditorDriver::ScopedScreen screen;
    ProcessorHarness h;
    TendraAudioProcessor& p = h.processor;
    std::unique_ptr<TendraContent> content;
};

bool near (juce::Colour a, juce::Colour b, int tolerance = 12)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
}

// The whole road: right-click, Learn, a controller through the processor, the knob
// moving with it, Forget, and the history stepping back through both.
TEST_F (Learn, RightClickLearnAControllerAndForgetIt)
{
    const int cutoff = indexOf (ParamId::filtCutoff);
    auto& knob = get<juce::Slider> (ParamId::filtCutoff);
    const auto tooltip = knob.getTooltip();
    const double valueBefore = knob.getValue();
    const int stepsBefore = p.getHistory().numUndoSteps();

    rightClick (ParamId::filtCutoff);
    ASSERT_EQ (menus().size(), 1);
    EXPECT_EQ (menus()[0]->getParentComponent(), content.get()); // on the canvas, in its look
    EXPECT_EQ (knob.getValue(), valueBefore) << "the right-click moved the knob";
    EXPECT_EQ (p.getHistory().numUndoSteps(), stepsBefore) << "the right-click recorded a step";
    EXPECT_EQ (texts (content->getMidiLearn().menuFor (cutoff)),
               (juce::StringArray { "Filter Cutoff: no MIDI CC", "Learn MIDI CC", "Save mappings as default" }));

    choose (0); // Learn MIDI CC
    EXPECT_EQ (content->getMidiLearn().getLearningParameter(), cutoff);
    EXPECT_TRUE (learnable (ParamId::filtCutoff).isLearning());
    EXPECT_TRUE (content->getMidiLearn().getStatusPopup().isVisible());
    EXPECT_TRUE (content->getMidiLearn().getStatus().contains ("Filter Cutoff"));

    // Outlined: the outline's colour along the knob's left edge, where the knob draws nothing.
    const auto outlined = knob.createComponentSnapshot (knob.getLocalBounds(), true, 2.0f);
    EXPECT_TRUE (near (outlined.getPixelAt (3, outlined.getHeight() / 2), Theme::accentTeal))
        << outlined.getPixelAt (3, outlined.getHeight() / 2).toDisplayString (true);

    // Notes and other messages teach nothing; the next control change, on any channel, does.
    h.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 3);
    h.midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 4);
    h.run (64);
    content->timerCallback();
    EXPECT_TRUE (learnable (ParamId::filtCutoff).isLearning());

    send (7, 21, 100);
    EXPECT_EQ (mappings().controllerOf (cutoff), (MidiController { 7, 21 }));
    EXPECT_FALSE (learnable (ParamId::filtCutoff).isLearning());
    EXPECT_EQ (content->getMidiLearn().getLearningParameter(), -1);
    EXPECT_EQ (knob.getTitle(), "Filter Cutoff, MIDI CC 21 (channel 7)");
    EXPECT_EQ (knob.getTooltip(), tooltip);
    EXPECT_TRUE (content->getMidiLearn().getStatus().contains ("CC 21 (channel 7)"));
    EXPECT_EQ (p.getHistory().numUndoSteps(), stepsBefore + 1);
    EXPECT_EQ (p.getHistory().undoName(), "MIDI learn: Filter Cutoff");

    // From now on the controller moves the knob.
    send (7, 21, 0);
    EXPECT_EQ (knob.getValue(), 20.0);
    send (7, 21, 127);
    EXPECT_EQ (knob.getValue(), 20000.0);
    send (6, 21, 0); // another channel is another controller
    EXPECT_EQ (knob.getValue(), 20000.0);

    rightClick (ParamId::filtCutoff);
    EXPECT_EQ (texts (content->getMidiLearn().menuFor (cutoff)),
               (juce::StringArray { "Filter Cutoff: CC 21 (channel 7)", "Learn MIDI CC", "Forget CC 21 (channel 7)", "Save mappings as default" }));
    choose (1); // Forget CC 21 (channel 7)
    EXPECT_TRUE (mappings().empty());
    EXPECT_EQ (knob.getTitle(), "Filter Cutoff");
    EXPECT_EQ (p.getHistory().undoName(), "Forget MIDI CC: Filter Cutoff");
    send (7, 21, 0);
    EXPECT_EQ (knob.getValue(), 20000.0);

    // Undo gives the mapping back, and the title follows at the next tick.
    ASSERT_TRUE (p.undo());
    content->timerCallback();
    EXPECT_EQ (mappings().controllerOf (cutoff), (MidiController { 7, 21 }));
    EXPECT_EQ (knob.getTitle(), "Filter Cutoff, MIDI CC 21 (channel 7)");
    ASSERT_TRUE (p.undo());
    content->timerCallback();
    EXPECT_TRUE (mappings().empty());
    EXPECT_EQ (knob.getTitle(), "Filter Cutoff");
}

// Every kind of parameter control opens its menu on a right-click and moves not at all:
// a knob, the morph slider, a selector, a switch, and the channel box on its number and
// on its - and +. None records a step.
TEST_F (Learn, EveryKindOfControlOpensItsMenuAndStaysPut)
{
    content->setTab (4); // the MIDI page, for the channel box
    p.setParam (ParamId::midiOutChan, 5.0f);

    struct Case
    {
        const char* what;
        juce::String id;
        std::function<juce::Component& (Learn&)> part; // where the click lands
    };

    const Case cases[] {
        { "knob", ParamId::grainSize, [] (Learn& t) -> juce::Component& { return t.get (ParamId::grainSize); } },
        { "morph slider", ParamId::morph, [] (Learn& t) -> juce::Component& { return t.get (ParamId::morph); } },
        { "selector", ParamId::delayDiv, [] (Learn& t) -> juce::Component& { return t.get (ParamId::delayDiv); } },
        { "switch", ParamId::filterEnable, [] (Learn& t) -> juce::Component& { return t.get (ParamId::filterEnable); } },
        { "channel box", ParamId::midiOutChan, [] (Learn& t) -> juce::Component& { return t.get (ParamId::midiOutChan); } },
        { "channel box's -", ParamId::midiOutChan, [] (Learn& t) -> juce::Component& { return *t.get (ParamId::midiOutChan).getChildComponent (1); } },
        { "channel box's +", ParamId::midiOutChan, [] (Learn& t) -> juce::Component& { return *t.get (ParamId::midiOutChan).getChildComponent (2); } },
        { "channel box's number", ParamId::midiOutChan, [] (Learn& t) -> juce::Component& { return *t.get (ParamId::midiOutChan).getChildComponent (0); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        get (c.id).setVisible (true); // the delay's selector shows only while synced
        const auto valuesBefore = p.capturePatch().values;
        const int stepsBefore = p.getHistory().numUndoSteps();
        auto& part = c.part (*this);

        SimulatedMouse mouse (part);
        const auto centre = part.getLocalBounds().getCentre().toFloat();
        mouse.down (centre, juce::ModifierKeys::rightButtonModifier);
        mouse.drag (centre + juce::Point<float> (0.0f, -30.0f));
        mouse.up (centre + juce::Point<float> (0.0f, -30.0f));

        ASSERT_EQ (menus().size(), 1) << "no menu, or more than one";
        EXPECT_TRUE (p.capturePatch().values == valuesBefore) << "the right-click changed a parameter";
        EXPECT_EQ (p.getHistory().numUndoSteps(), stepsBefore);

        choose (0); // Learn: the control the menu belongs to learns
        EXPECT_EQ (content->getMidiLearn().getLearningParameter(), indexOf (c.id));
        content->getMidiLearn().cancelLearning();
    }

    // A left press still moves a knob, as before.
    auto& knob = get<juce::Slider> (ParamId::grainSize);
    const double before = knob.getValue();
    SimulatedMouse (knob).stroke ({ { 20, 30 }, { 20, 10 }, { 20, -20 } });
    EXPECT_GT (knob.getValue(), before);
}

// A learning control stops learning on Escape, on a second "Learn", and when another
// control starts; what it would have heard then teaches nothing.
TEST_F (Learn, EscapeASecondLearnOrAnotherControlEndsLearning)
{
    auto& learn = content->getMidiLearn();
    const int reso = indexOf (ParamId::filtReso), mix = indexOf (ParamId::mix);

    rightClick (ParamId::filtReso);
    choose (0);
    ASSERT_EQ (learn.getLearningParameter(), reso);
    EXPECT_TRUE (content->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (learn.getLearningParameter(), -1);
    EXPECT_FALSE (learnable (ParamId::filtReso).isLearning());
    EXPECT_FALSE (learn.getStatusPopup().isVisible());
    EXPECT_FALSE (content->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "Escape is the window's again";
    send (1, 30, 64);
    EXPECT_TRUE (mappings().empty());

    rightClick (ParamId::filtReso);
    choose (0);
    rightClick (ParamId::filtReso);
    EXPECT_TRUE (texts (learn.menuFor (reso)).contains ("Learn MIDI CC"));
    choose (0); // the second Learn
    EXPECT_EQ (learn.getLearningParameter(), -1);
    send (1, 30, 64);
    EXPECT_TRUE (mappings().empty());

    rightClick (ParamId::filtReso);
    choose (0);
    rightClick (ParamId::mix);
    choose (0);
    EXPECT_FALSE (learnable (ParamId::filtReso).isLearning());
    EXPECT_TRUE (learnable (ParamId::mix).isLearning());
    send (1, 30, 64);
    EXPECT_EQ (mappings().parameterOf ({ 1, 30 }), mix);
    EXPECT_FALSE (mappings().controllerOf (reso).has_value());

    // Closing the window while a control learns stops the listening.
    rightClick (ParamId::filtReso);
    choose (0);
    EXPECT_TRUE (p.midiMappings.isListening());
    content.reset();
    EXPECT_FALSE (p.midiMappings.isListening());
}

// Learning a controller another control holds moves it there, and the window says so.
TEST_F (Learn, LearningAHeldControllerMovesItAndSaysSo)
{
    const int cutoff = indexOf (ParamId::filtCutoff), reso = indexOf (ParamId::filtReso);
    p.midiMappings.bind (cutoff, { 2, 74 });
    content->timerCallback();
    EXPECT_EQ (get (ParamId::filtCutoff).getTitle(), "Filter Cutoff, MIDI CC 74 (channel 2)");

    rightClick (ParamId::filtReso);
    choose (0);
    send (2, 74, 10);

    EXPECT_EQ (mappings().parameterOf ({ 2, 74 }), reso);
    EXPECT_FALSE (mappings().controllerOf (cutoff).has_value());
    EXPECT_EQ (get (ParamId::filtCutoff).getTitle(), "Filter Cutoff");
    EXPECT_EQ (get (ParamId::filtReso).getTitle(), "Filter Resonance, MIDI CC 74 (channel 2)");
    EXPECT_TRUE (content->getMidiLearn().getStatus().contains ("taken from Filter Cutoff")) << content->getMidiLearn().getStatus();
    EXPECT_TRUE (content->getMidiLearn().getStatusPopup().isVisible());

    // The undo of that one step gives it back to the cutoff.
    ASSERT_TRUE (p.undo());
    EXPECT_EQ (mappings().parameterOf ({ 2, 74 }), cutoff);
}

// The MIDI page's "Learned" button lists every mapping (its tooltip and its menu), forgets
// one from there, and keeps them as the default that a new instance starts with.
TEST_F (Learn, TheMidiPageListsTheMappingsAndKeepsThemAsTheDefault)
{
    content->setTab (4);
    auto& learned = get<juce::TextButton> ("midiLearned");
    const auto plainTip = learned.getTooltip();
    EXPECT_TRUE (learned.isShowing() || learned.isVisible());
    EXPECT_EQ (texts (content->getMidiLearn().listMenu()),
               (juce::StringArray { "MIDI learn", "Right-click a control to learn a MIDI CC", "Save mappings as default", "Forget all" }));

    p.midiMappings.bind (indexOf (ParamId::morph), { 1, 1 });
    p.midiMappings.bind (indexOf (ParamId::delayDiv), { 3, 90 });
    content->timerCallback();

    EXPECT_EQ (content->getMidiLearn().listMappings(),
               (juce::StringArray { "Morph Amount: CC 1 (channel 1)", "Delay Division: CC 90 (channel 3)" }));
    EXPECT_TRUE (learned.getTooltip().startsWith (plainTip));
    EXPECT_TRUE (learned.getTooltip().contains ("Morph Amount: CC 1 (channel 1)\nDelay Division: CC 90 (channel 3)"));
    EXPECT_EQ (texts (content->getMidiLearn().listMenu()),
               (juce::StringArray { "MIDI learn", "Morph Amount: CC 1 (channel 1)", "Delay Division: CC 90 (channel 3)", "Save mappings as default",
                                    "Forget all" }));

    // "Save mappings as default", from the list's menu.
    EditorDriver::click (learned);
    ASSERT_EQ (menus().size(), 1);
    choose (2); // the two mappings' submenus, then Save
    EXPECT_EQ (UserSettings::load().midiMappings, mappings());
    {
        TendraAudioProcessor fresh;
        EXPECT_EQ (fresh.midiMappings.get(), mappings());
    }

    // Forget from a mapping's submenu: into the first one, its only item.
    EditorDriver::click (learned);
    auto* list = menus().getLast();
    list->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    list->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    ASSERT_EQ (menus().size(), 2) << "the submenu did not open";
    menus().getLast()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (EditorDriver::pumpUntil ([this] { return menus().isEmpty(); }));
    EditorDriver::pumpFor (20);
    EXPECT_FALSE (mappings().controllerOf (indexOf (ParamId::morph)).has_value());
    EXPECT_EQ (content->getMidiLearn().listMappings(), (juce::StringArray { "Delay Division: CC 90 (channel 3)" }));
    EXPECT_EQ (p.getHistory().undoName(), "Forget MIDI CC: Morph Amount");

    // Forget all, one step.
    EditorDriver::click (learned);
    choose (2); // the remaining submenu, Save, Forget all
    EXPECT_TRUE (mappings().empty());
    EXPECT_EQ (learned.getTooltip(), plainTip);
    EXPECT_EQ (p.getHistory().undoName(), "Forget all MIDI CCs");
}
