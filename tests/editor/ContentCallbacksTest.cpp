/*
 * Drives the editor content's callbacks through its widgets and checks both what each one writes
 * into the processor and what it must leave alone. Each test builds on ContentFixture, which
 * supplies a processor and a laid-out TendraContent. Widgets are found by component ID and are
 * worked through EditorDriver or choose, which fire their callbacks synchronously, so the effects
 * can be read on the next line. Parameter values are read with plain and compared against stored.
 * Several tests withdraw the reseed request first, so that a raised flag afterwards can only come
 * from the action under test.
 */
#include "editor/ContentFixture.h"

#include "field/FieldPatterns.h"
#include "presets/TendraPresets.h"
#include "support/GestureRecorder.h"
#include "support/PatchValues.h"
#include "support/StateHelpers.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

namespace
{
// The value a parameter holds after being set to plain value x.
float stored (TendraAudioProcessor& p, const juce::String& id, float x)
{
    auto* parameter = p.apvts.getParameter (id);
    // Round-tripping through the normalised range gives the value the parameter actually holds
    // after clamping or snapping, so tests compare against this rather than against x itself.
    return parameter->convertFrom0to1 (parameter->convertTo0to1 (x));
}

void choose (juce::ComboBox& box, int index)
{
    // sendNotificationSync runs the box's change callback before this returns, so the test can
    // check the result straight away.
    box.setSelectedItemIndex (index, juce::sendNotificationSync);
}
}

using Callbacks = ContentFixture;

TEST_F (Callbacks, ThePresetSelectorAppliesThePresetAndLeavesFieldAndSnapshotsAlone)
{
    // A captured snapshot in slot 0 and a seeded field give the preset something it must not
    // touch; both are copied before the preset is chosen.
    StateHelpers::captureConstant (processor, 0, 0.5f, 0.25f);
    processor.field.seed (7);
    const auto fieldBefore = processor.field.v;
    const auto snapshotBefore = processor.field.snapV[0];
    // Withdrawing the request here means a raised reseed afterwards could only have come from
    // choosing the preset.
    processor.reseed.withdraw();

    // Item index 2 is this preset, because the menu lists the factory presets first and in their
    // order.
    const auto& preset = TendraPresets::all()[2];
    choose (get<juce::ComboBox> ("preset"), 2);

    // Each of the preset's values is compared in its stored form, since the parameter's range may
    // round the raw value.
    for (const auto& [id, value] : preset.params)
        EXPECT_FLOAT_EQ (plain (id), stored (processor, id, value)) << id;
    // Scan paths are compared by point count only, for each of the three scans.
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ (processor.getScanPath (n).size(), preset.scans[(size_t) n].size()) << "scan " << n;

    EXPECT_TRUE (StateHelpers::bitEqual (processor.field.v, fieldBefore));
    EXPECT_TRUE (processor.field.hasSnap[0].load());
    EXPECT_TRUE (StateHelpers::bitEqual (processor.field.snapV[0], snapshotBefore));
    EXPECT_FALSE (processor.reseed.isRaised());
    // A preset clears the pattern box, which then shows no selection (index -1).
    EXPECT_EQ (get<juce::ComboBox> ("pattern").getSelectedItemIndex(), -1);
}

TEST_F (Callbacks, ThePresetShownAlreadyIsNotAppliedAgainButIsAfterAnother)
{
    auto& presets = get<juce::ComboBox> ("preset");
    choose (presets, 1);
    const float cutoff = plain (ParamId::filtCutoff);

    // A hand edit after the preset is chosen. Choosing the same item again must not reapply the
    // preset, so 19000 survives; going through preset 0 and back does reapply it and restores the
    // cutoff read earlier.
    processor.setParam (ParamId::filtCutoff, 19000.0f);
    choose (presets, 1);
    EXPECT_FLOAT_EQ (plain (ParamId::filtCutoff), stored (processor, ParamId::filtCutoff, 19000.0f));

    choose (presets, 0);
    choose (presets, 1);
    EXPECT_FLOAT_EQ (plain (ParamId::filtCutoff), cutoff);
}

TEST_F (Callbacks, EachPatternSetsFeedAndKillOnly)
{
    auto& patterns = get<juce::ComboBox> ("pattern");
    ASSERT_EQ (patterns.getNumItems(), 6);

    for (int i = 0; i < 6; ++i)
    {
        // Flow, cutoff and reseed are reset on every pass, so a pattern that wrote anything
        // besides feed and kill would show up in the compared maps.
        processor.setParam (ParamId::flow, 0.77f);
        processor.setParam (ParamId::filtCutoff, 777.0f);
        processor.reseed.withdraw();
        const auto fieldBefore = processor.field.v;
        auto before = allParameterValues (processor);

        // The recorder is created after the setup writes, so it sees only what the pattern choice
        // does.
        ScopedGestureRecorder host (processor);
        choose (patterns, i);

        const auto& pattern = FieldPatterns::all[(size_t) i];
        EXPECT_EQ (patterns.getItemText (i), pattern.name);
        EXPECT_FLOAT_EQ (plain (ParamId::feed), stored (processor, ParamId::feed, pattern.feed)) << pattern.name;
        EXPECT_FLOAT_EQ (plain (ParamId::kill), stored (processor, ParamId::kill, pattern.kill)) << pattern.name;

        auto after = allParameterValues (processor);
        // Feed and kill are dropped from both maps, so the equality below covers every other
        // parameter.
        before.erase (ParamId::feed), before.erase (ParamId::kill), after.erase (ParamId::feed), after.erase (ParamId::kill);
        EXPECT_EQ (after, before) << pattern.name;
        EXPECT_FALSE (processor.reseed.isRaised()) << pattern.name;
        EXPECT_TRUE (StateHelpers::bitEqual (processor.field.v, fieldBefore)) << pattern.name;
        EXPECT_EQ (host.fault(), "") << pattern.name; // hosts record both writes
        // A pattern choice clears the preset box, the mirror of what a preset does to the pattern
        // box.
        EXPECT_EQ (get<juce::ComboBox> ("preset").getSelectedItemIndex(), -1);
    }
}

TEST_F (Callbacks, SetParamValueConvertsPlainValuesAndIgnoresUnknownIds)
{
    // setParamValue takes plain values, so 3000 Hz reads back as 3000, and an out-of-range value
    // lands on the range's top of 20000.
    content->setParamValue (ParamId::filtCutoff, 3000.0f);
    EXPECT_FLOAT_EQ (plain (ParamId::filtCutoff), 3000.0f);
    content->setParamValue (ParamId::filtCutoff, 1.0e6f); // clamped into the range
    EXPECT_FLOAT_EQ (plain (ParamId::filtCutoff), 20000.0f);
    // A choice parameter takes its plain value too: the modulation target constant is written and
    // read back as the same number.
    content->setParamValue (ParamId::probeTarget (0), TendraMod::freqShift);
    EXPECT_FLOAT_EQ (plain (ParamId::probeTarget (0)), TendraMod::freqShift);

    const auto before = allParameterValues (processor);
    ScopedGestureRecorder host (processor);
    // Neither an unknown ID nor an empty one may change a value or reach the host, which the
    // unchanged map and the empty event list confirm.
    content->setParamValue ("noSuchParameter", 0.5f);
    content->setParamValue ("", 0.5f);
    EXPECT_EQ (allParameterValues (processor), before);
    EXPECT_TRUE (host.events.empty());
}

TEST_F (Callbacks, ReseedRaisesTheRequestForTheNextBlock)
{
    processor.reseed.withdraw();
    // The click only raises the request; acting on it is left to the processor's next block.
    EditorDriver::click (get ("reseed"));
    EXPECT_TRUE (processor.reseed.isRaised());
}

// Each case marks every section with values the randomizer never rolls (outside its
// ranges, or off where it resets), so any section it rolls shows a change.
struct LockCase
{
    // One flag per lock button, in the order lockF, lockR, lockE, lockM.
    bool field, routing, effects, morph;
};

// Runs the test below once for each LockCase in the instantiation.
class RandomLocks : public ContentFixture, public ::testing::WithParamInterface<LockCase> {};

TEST_P (RandomLocks, TheRandomButtonKeepsExactlyTheLockedSections)
{
    const auto locks = GetParam();
    choose (get<juce::ComboBox> ("preset"), 3);
    choose (get<juce::ComboBox> ("pattern"), 4);
    // These writes come after the preset and pattern, so they override them, and the boxes must
    // still show 3 and 4 after the roll.
    processor.setParam (ParamId::flow, 0.9f);
    processor.setParam (ParamId::feed, 0.089f);
    processor.setParam (ParamId::probeX (0), 0.05f);
    processor.setParam (ParamId::edgeDepth (2), -0.95f);
    processor.setScanPathFromString (0, "0.05,0.05;0.06,0.95");
    processor.setParam (ParamId::filtCutoff, 15000.0f);
    processor.setParam (ParamId::delayFeedback, 0.94f);
    processor.setParam (ParamId::morphEnable, 1.0f);
    processor.setParam (ParamId::morph, 0.77f);
    processor.reseed.withdraw();
    const auto before = allParameterValues (processor);
    const auto pathBefore = processor.scanPathToString (0);

    const char* lockIds[] { "lockF", "lockR", "lockE", "lockM" };
    const bool lockStates[] { locks.field, locks.routing, locks.effects, locks.morph };
    // Locks are set without notification; only their toggle states matter, and the random button
    // reads these when clicked.
    for (int i = 0; i < 4; ++i)
        get<juce::Button> (lockIds[i]).setToggleState (lockStates[i], juce::dontSendNotification);

    ScopedGestureRecorder host (processor);
    EditorDriver::click (get ("random"));

    // The randomizer ran (with every lock on it still resets and restores each
    // parameter) and the host heard every write inside a gesture.
    EXPECT_EQ ((int) host.changed().size(), (int) before.size());
    EXPECT_EQ (host.fault(), "");

    // True only if every listed parameter still holds its value from before; a single changed ID
    // counts the section as rolled.
    auto kept = [&] (std::initializer_list<juce::String> ids)
    {
        for (const auto& id : ids)
            if (plain (id) != before.at (id))
                return false;
        return true;
    };

    EXPECT_EQ (kept ({ ParamId::flow, ParamId::feed }), locks.field);
    EXPECT_EQ (processor.reseed.isRaised(), ! locks.field); // a fresh start unless the field is locked
    EXPECT_EQ (kept ({ ParamId::probeX (0), ParamId::edgeDepth (2) }), locks.routing);
    // The scan path belongs to the routing section: its text form must match exactly when routing
    // is locked and differ when it is not.
    EXPECT_EQ (processor.scanPathToString (0) == pathBefore, locks.routing);
    EXPECT_EQ (kept ({ ParamId::filtCutoff, ParamId::delayFeedback }), locks.effects);
    EXPECT_EQ (kept ({ ParamId::morphEnable, ParamId::morph }), locks.morph);

    // Rolling never changes what the preset and pattern boxes show.
    EXPECT_EQ (get<juce::ComboBox> ("preset").getSelectedItemIndex(), 3);
    EXPECT_EQ (get<juce::ComboBox> ("pattern").getSelectedItemIndex(), 4);
}

INSTANTIATE_TEST_SUITE_P (EachLockAloneNoneAndAll, RandomLocks,
                          ::testing::Values (LockCase { false, false, false, false }, LockCase { true, false, false, false },
                                             LockCase { false, true, false, false }, LockCase { false, false, true, false },
                                             LockCase { false, false, false, true }, LockCase { true, true, true, true }),
                          [] (const ::testing::TestParamInfo<LockCase>& lockCase)
                          {
                              const auto& l = lockCase.param;
                              // Builds the instance name from the locked sections' letters: field
                              // and morph locked gives LockFM. With no locks the name would be
                              // empty, which gtest rejects, hence NoLock.
                              const std::string name = std::string (l.field ? "F" : "") + (l.routing ? "R" : "")
                                                     + (l.effects ? "E" : "") + (l.morph ? "M" : "");
                              return name.empty() ? std::string ("NoLock") : "Lock" + name;
                          });

TEST_F (Callbacks, SnapshotButtonsCaptureOnClickAndClearOnEveryClearGesture)
{
    auto& a = get<MorphSlotButton> ("snapshotA");
    auto& b = get<MorphSlotButton> ("snapshotB");
    EXPECT_EQ (a.getButtonText(), "A");
    EXPECT_EQ (b.getTooltip(), "Click: capture the current field into snapshot B (overwrites). Right-click or Alt-click: clear it.");

    // A plain click only requests a capture for slot 0; slot 1 gets no request.
    EditorDriver::click (a);
    EXPECT_TRUE (processor.snapshots.isCaptureRequested (0));
    EXPECT_FALSE (processor.snapshots.isCaptureRequested (1));

    // Right-click, Alt-click and Ctrl-click each count as a clear gesture, though the tooltip
    // names only the first two.
    const juce::ModifierKeys clears[] { juce::ModifierKeys::rightButtonModifier,
                                        juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier,
                                        juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier };
    for (const auto& mods : clears)
    {
        processor.snapshots.takeRequests(); // as the next block would: nothing waits any more
        EditorDriver::click (b, mods);
        EXPECT_TRUE (processor.snapshots.isClearRequested (1));
        EXPECT_FALSE (processor.snapshots.isCaptureRequested (1));
    }
}

TEST_F (Callbacks, TheTimerShowsWhetherEachSnapshotHoldsACapture)
{
    auto& a = get<MorphSlotButton> ("snapshotA");
    auto& b = get<MorphSlotButton> ("snapshotB");

    // The capture goes into slot 1 only, so after the timer's poll A stays unfilled and B shows
    // filled.
    StateHelpers::captureConstant (processor, 1, 0.5f, 0.25f);
    content->timerCallback();
    EXPECT_FALSE (a.filled);
    EXPECT_TRUE (b.filled);

    processor.snapshots.requestClear (1);
    // The clear stays a mere request until takeRequests applies it; only the timer tick after that
    // shows B empty.
    StateHelpers::takeRequests (processor);
    content->timerCallback();
    EXPECT_FALSE (b.filled);
}
