/*
 * Drives the real editor panel to check the patch history: each user action becomes one named undo
 * step whose undo restores the exact earlier patch and whose redo restores the later one. Edits of
 * one control merge into a single step, while the processor's own writes and a host's record
 * nothing. The undo and redo buttons and keys follow the history. The History fixture owns a
 * ProcessorHarness and builds a TendraContent panel over it; now() runs blocks before capturing
 * the patch, so that requests the audio thread takes have already landed.
 */
#include <gtest/gtest.h>

#include "editor/TendraContent.h"
#include "field/FieldPatterns.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"
#include "support/EditorDriver.h"
#include "support/ProcessorHarness.h"
#include "support/SimulatedMouse.h"

#include <functional>

namespace
{
// A prepared processor with its panel, as a user meets them: actions go through the
// panel's own controls and buttons; a short block after each lets the audio thread take
// snapshot requests and loads.
struct History : ::testing::Test
{
    // The case loop calls this again before each case, so every action meets a fresh panel on the
    // same processor, whose history keeps what earlier cases recorded.
    void SetUp() override
    {
        content = std::make_unique<TendraContent> (p);
        content->setBounds (0, 0, 920, 600);
    }

    // Looks up a panel child by its component id and returns it typed as T.
    template <typename T = juce::Component>
    T& get (const juce::String& id) { return EditorDriver::child<T> (*content, id); }

    Patch now()
    {
        h.run (16);
        h.run (16);
        // Captured only after both blocks, so snapshots and loads asked for by the action are part
        // of the result.
        return p.capturePatch();
    }

    ProcessorHarness h;
    TendraAudioProcessor& p = h.processor;
    std::unique_ptr<TendraContent> content;
};
}

// Each recorded action undone gives exactly the patch before it (parameters, paths,
// snapshots); redone, the patch after it.
TEST_F (History, EachActionIsOneStepThatUndoesAndRedoesExactly)
{
    struct Case
    {
        const char* step;
        std::function<void (History&)> setUp; // makes the action change something
        std::function<void (History&)> action;
    };

    // Each step string must match the name the history gives the action, because undoName and
    // redoName are compared to it.
    const Case cases[] = {
        { "Random", {}, [] (History& t) { EditorDriver::click (t.get ("random")); } },
        { "Preset: Tidal Reverb", {}, [] (History& t) { t.get<juce::ComboBox> ("preset").setSelectedId (2, juce::sendNotificationSync); } },
        { "Pattern: Cells", {}, [] (History& t)
          {
              // The pattern is found by its name rather than a fixed index, so the order of
              // FieldPatterns::all does not matter.
              for (int i = 0; i < (int) FieldPatterns::all.size(); ++i)
                  if (juce::String (FieldPatterns::all[(size_t) i].name) == "Cells")
                      t.get<juce::ComboBox> ("pattern").setSelectedItemIndex (i, juce::sendNotificationSync);
          } },
        { "Draw Scan 2", [] (History& t) { t.content->setTab (2); EditorDriver::click (t.get ("draw1")); },
          [] (History& t) { SimulatedMouse (t.content->getFieldView()).stroke ({ { 50.0f, 50.0f }, { 300.0f, 200.0f }, { 500.0f, 90.0f } }); } },
        { "Clear Scan 1", [] (History& t) { t.content->setTab (2); t.p.setScanPathFromString (0, "0.1,0.1;0.9,0.5"); }, [] (History& t) { EditorDriver::click (t.get ("clear0")); } },
        { "Move Probe 1", {}, [] (History& t)
          {
              auto& view = t.content->getFieldView();
              // The stroke starts on probe 1's current position so that the drag grabs the probe
              // and moves it.
              const auto from = view.probePos (0);
              SimulatedMouse (view).stroke ({ from, from + juce::Point<float> { 40.0f, 10.0f }, from + juce::Point<float> { 90.0f, 60.0f } });
          } },
        { "Capture Snapshot A", {}, [] (History& t) { EditorDriver::click (t.get ("snapshotA")); } },
        { "Clear Snapshot B", [] (History& t) { t.p.snapshots.requestCapture (1); },
          [] (History& t) { EditorDriver::click (t.get ("snapshotB"), juce::ModifierKeys::rightButtonModifier); } },
        { "Filter Cutoff", {}, [] (History& t)
          {
              auto& knob = t.get<juce::Slider> (ParamId::filtCutoff);
              const auto centre = knob.getLocalBounds().getCentre().toFloat();
              // An upward drag of 40 pixels from the knob's centre, which raises the value.
              SimulatedMouse (knob).stroke ({ centre, centre.translated (0.0f, -20.0f), centre.translated (0.0f, -40.0f) });
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.step);
        SetUp();

        // Cases such as Clear Scan 1 and Clear Snapshot B first need a path or a snapshot to
        // remove, or the action would change nothing.
        if (c.setUp)
            c.setUp (*this);

        const auto before = now();
        // Counted relative to the start of this case, since the history keeps the steps of earlier
        // cases.
        const int steps = p.getHistory().numUndoSteps();
        c.action (*this);
        const auto after = now();

        // A fatal check: if the action left the patch unchanged, the undo and redo checks below
        // would pass without proving anything.
        ASSERT_FALSE (after.sameAs (before)) << "the action changed nothing";
        EXPECT_EQ (p.getHistory().numUndoSteps(), steps + 1);
        EXPECT_EQ (p.getHistory().undoName(), c.step);

        ASSERT_TRUE (p.undo());
        EXPECT_TRUE (now().sameAs (before));
        EXPECT_EQ (p.getHistory().redoName(), c.step);

        ASSERT_TRUE (p.redo());
        // Redo must give back exactly the patch the action made, not merely something different
        // from before.
        EXPECT_TRUE (now().sameAs (after));
    }
}

// A knob dragged in one gesture is one step, and so are edits of the same control in
// quick succession; another control starts a step of its own. Writes the processor
// makes for its own actions, and a host's, record nothing.
TEST_F (History, OneStepPerGestureAndNoneForTheProcessorsOwnWrites)
{
    auto& cutoff = get<juce::Slider> (ParamId::filtCutoff);
    // Fixed 44 by 44 bounds put the knob's centre at (22, 22), which the drag below starts from.
    cutoff.setBounds (0, 0, 44, 44);
    SimulatedMouse mouse (cutoff);
    mouse.down ({ 22.0f, 22.0f });
    // Ten drag moves inside one mouse-down make one step, not ten.
    for (int y = 20; y > 0; y -= 2)
        mouse.drag ({ 22.0f, (float) y });
    mouse.up ({ 22.0f, 2.0f });
    EXPECT_EQ (p.getHistory().numUndoSteps(), 1);
    EXPECT_EQ (p.getHistory().undoName(), "Filter Cutoff");

    // A second gesture on the same control right after the first merges into the existing step.
    mouse.stroke ({ { 22.0f, 22.0f }, { 22.0f, 40.0f } }); // the same control again, a moment later
    EXPECT_EQ (p.getHistory().numUndoSteps(), 1);

    // A different control opens a new step, named after its parameter.
    get<juce::ComboBox> (ParamId::envTarget).setSelectedItemIndex (3, juce::sendNotificationSync);
    EXPECT_EQ (p.getHistory().numUndoSteps(), 2);
    EXPECT_EQ (p.getHistory().undoName(), "Env Target");

    // None of these add a step: a direct setParam, a preset and a roll through the processor's API
    // rather than the panel, the reseed button, and a host write through setValueNotifyingHost.
    p.setParam (ParamId::mix, 0.3f);
    p.applyPreset (4);
    juce::Random random (5);
    p.randomizePatch (false, false, false, false, random);
    EditorDriver::click (get ("reseed"));
    p.apvts.getParameter (ParamId::feed)->setValueNotifyingHost (0.2f); // as a host's automation
    EXPECT_EQ (p.getHistory().numUndoSteps(), 2);
}

TEST_F (History, ButtonsAndKeysStepBackAndForth)
{
    auto& undo = get<juce::Button> ("undo");
    auto& redo = get<juce::Button> ("redo");
    // The timer callback is called directly so that the buttons' enabled state and tooltips
    // refresh without waiting for the panel's timer.
    content->timerCallback();
    EXPECT_FALSE (undo.isEnabled());
    EXPECT_FALSE (redo.isEnabled());

    get<juce::ComboBox> ("preset").setSelectedId (2, juce::sendNotificationSync);
    // Read after the preset is applied, so undoing must move it away and redoing must bring it
    // back.
    const float reverbSize = p.apvts.getRawParameterValue (ParamId::reverbSize)->load();
    content->timerCallback();
    EXPECT_TRUE (undo.isEnabled());
    EXPECT_EQ (undo.getTooltip(), "Undo Preset: Tidal Reverb");

    EditorDriver::click (undo);
    EXPECT_NE (p.apvts.getRawParameterValue (ParamId::reverbSize)->load(), reverbSize);
    // The preset was the only step, so after undoing it nothing is left to undo.
    EXPECT_FALSE (undo.isEnabled());
    EXPECT_TRUE (redo.isEnabled());
    EXPECT_EQ (redo.getTooltip(), "Redo Preset: Tidal Reverb");

    // Ctrl+Shift+Z and Ctrl+Y redo and Ctrl+Z undoes; a bare z is not consumed and returns false.
    EXPECT_TRUE (content->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (p.apvts.getRawParameterValue (ParamId::reverbSize)->load(), reverbSize);
    EXPECT_TRUE (content->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_NE (p.apvts.getRawParameterValue (ParamId::reverbSize)->load(), reverbSize);
    EXPECT_TRUE (content->keyPressed (juce::KeyPress ('y', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (p.apvts.getRawParameterValue (ParamId::reverbSize)->load(), reverbSize);
    EXPECT_FALSE (content->keyPressed (juce::KeyPress ('z', {}, 0)));
}
