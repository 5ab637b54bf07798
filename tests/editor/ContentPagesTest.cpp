/*
 * Tests the five-page tabbed content panel set up by ContentFixture. They check which children
 * each tab shows, how the tab buttons are coloured, how sync switches swap a rate knob for a
 * division selector, and how the scan page's Draw buttons track the field view's armed scan.
 * pageMembers lists the IDs each page owns, and isSwapped names the controls whose visibility a
 * sync switch decides instead. The first test combines the two to require that every other named
 * child stays visible. Several tests change a parameter on the processor and then pump the message
 * loop, because the panel follows such changes from its timer or through the message thread.
 */
#include "editor/ContentFixture.h"

#include "editor/Theme.h"
#include "state/ParameterIds.h"
#include "support/SimulatedMouse.h"

#include <set>
#include <thread>

namespace
{
// Page members by the documented lists; the scan rate knobs and division selectors
// belong to no page list (the sync swaps show them).
std::vector<juce::String> pageMembers (int page)
{
    // IDs are collected in the order added, but callers only test membership and visibility, so
    // the order does not matter.
    std::vector<juce::String> ids;
    // With withCaption set, the control's ".caption" ID is pushed before the control's own, so add
    // (ParamId::rain, true) yields two IDs.
    auto add = [&ids] (juce::String id, bool withCaption = false)
    {
        if (withCaption)
            ids.push_back (id + ".caption");
        ids.push_back (std::move (id));
    };

    // Page 2 is the scan page and page 0 the one shown when the panel opens; any number above 3
    // falls to the default case, and the tests pass only 0 to 4.
    switch (page)
    {
        case 0:
            // Four probes, each with three IDs: the "P" label plus target and depth.
            for (int i = 0; i < 4; ++i)
                for (auto id : { "P" + juce::String (i + 1), ParamId::probeTarget (i), ParamId::probeDepth (i) })
                    add (id);
            break;
        case 1:
            // Four edges with five uncaptioned controls each, twenty IDs in all.
            for (int e = 0; e < 4; ++e)
                for (auto id : { ParamId::edgeConn (e), ParamId::edgeRead (e), ParamId::edgeTarget (e),
                                 ParamId::edgeBend (e), ParamId::edgeDepth (e) })
                    add (id);
            break;
        case 2:
            // Three scans with six IDs each. The rate knob and division selector are left out
            // because isSwapped covers them.
            for (int k = 0; k < 3; ++k)
                for (auto id : { "S" + juce::String (k + 1), "draw" + juce::String (k), "clear" + juce::String (k),
                                 ParamId::scanDepth (k), ParamId::scanTarget (k), ParamId::scanSync (k) })
                    add (id);
            // The ID "PROX" and four prox parameters follow the scans on the same page.
            for (auto* id : { "PROX", ParamId::proxPair, ParamId::proxTarget, ParamId::proxRange, ParamId::proxDepth })
                add (id);
            break;
        case 3:
            // Seven captioned controls, so fourteen IDs.
            for (auto* id : { ParamId::envSense, ParamId::envAttack, ParamId::envRelease, ParamId::envDepth, ParamId::reactAmount,
                              ParamId::reactAudio, ParamId::rain })
                add (id, true);
            for (auto* id : { "envMeter", ParamId::envTarget, "REACTIVE FIELD", ParamId::reactEnable })
                add (id);
            break;
        default:
            for (auto* id : { ParamId::midiOutEnable, ParamId::midiOutHighRes })
                add (id, true);
            add ("CH");
            add (ParamId::midiOutChan);
            add ("midiLearned");
            // Thirteen source rows, each with a caption. The count is written here as a literal,
            // whereas isSwapped reads TendraMod::numScans.
            for (int r = 0; r < 13; ++r)
                add (ParamId::midiSourceEnable (r), true);
            add (ParamId::restartOnPlay, true);
            break;
    }

    return ids;
}

// True for IDs whose visibility depends on a sync switch rather than on page membership alone, so
// they may be hidden on any page.
bool isSwapped (const juce::String& id)
{
    for (int k = 0; k < TendraMod::numScans; ++k)
        if (id == ParamId::scanRate (k) || id == ParamId::scanDiv (k))
            return true;

    // The delay pair is included because it swaps on every page, not on one page only.
    return id == ParamId::delayTime || id == ParamId::delayDiv;
}
}

using Pages = ContentFixture;

TEST_F (Pages, SetTabShowsItsPageAndHidesTheOthersWhileTheFrameStays)
{
    // Union of all page members. A named child outside this set and outside the swapped pairs must
    // be visible whichever page is shown.
    std::set<juce::String> onSomePage;
    for (int p = 0; p < 5; ++p)
        for (const auto& id : pageMembers (p))
            onSomePage.insert (id);

    for (int shown = 0; shown < 5; ++shown)
    {
        content->setTab (shown);
        EXPECT_EQ (content->getCurrentTab(), shown);

        for (int p = 0; p < 5; ++p)
            for (const auto& id : pageMembers (p))
                EXPECT_EQ (get (id).isVisible(), p == shown) << id << " with page " << shown << " shown";

        // Everything else (frame, strip) is visible on every page.
        for (auto* c : content->getChildren())
        {
            const auto id = c->getComponentID();
            // Children with an empty ID are skipped, so unnamed children go unchecked.
            if (id.isNotEmpty() && onSomePage.count (id) == 0 && ! isSwapped (id))
            {
                EXPECT_TRUE (c->isVisible()) << id << " with page " << shown << " shown";
            }
        }
    }
}

TEST_F (Pages, TheActiveTabIsRoseWithWhiteTextAndTheOthersPlain)
{
    for (int shown = 0; shown < 5; ++shown)
    {
        content->setTab (shown);

        for (int k = 0; k < 5; ++k)
        {
            auto& tab = get<juce::TextButton> ("tab" + juce::String (k));
            EXPECT_EQ (tab.findColour (juce::TextButton::buttonColourId), k == shown ? Theme::accentRose : Theme::surface);
            EXPECT_EQ (tab.findColour (juce::TextButton::textColourOffId), k == shown ? juce::Colours::white : Theme::textSecondary);
        }
    }
}

TEST_F (Pages, ClickingATabSwitchesToItsPage)
{
    // Goes through the tab button's click rather than setTab. envMeter belongs to page 3 and
    // probeTarget (0) to page 0, so one shows and the other hides.
    EditorDriver::click (get ("tab3"));
    EXPECT_EQ (content->getCurrentTab(), 3);
    EXPECT_TRUE (get ("envMeter").isVisible());
    EXPECT_FALSE (get (ParamId::probeTarget (0)).isVisible());
}

// For every page and every combination of the four sync switches: a scan's division
// selector and rate knob never show together and only on SCAN; the delay's selector
// and TIME knob swap on every page.
TEST_F (Pages, SyncSwapsShowOneOfEachPairAndScanPairsOnlyOnTheScanPage)
{
    // Sixteen combinations cover four bits: bits 0 to 2 sync scans 0 to 2 and bit 3 syncs the
    // delay. For example, combination 5 (binary 0101) syncs scans 0 and 2 and leaves scan 1 and
    // the delay free.
    for (int combination = 0; combination < 16; ++combination)
    {
        for (int k = 0; k < 3; ++k)
            processor.setParam (ParamId::scanSync (k), (combination >> k) & 1 ? 1.0f : 0.0f);
        const bool delaySynced = (combination & 8) != 0;
        processor.setParam (ParamId::delaySync, delaySynced ? 1.0f : 0.0f);

        for (int page = 0; page < 5; ++page)
        {
            content->setTab (page);
            const auto where = "combination " + std::to_string (combination) + ", page " + std::to_string (page);

            for (int k = 0; k < 3; ++k)
            {
                const bool synced = (combination >> k) & 1;
                // A scan's selector shows only on page 2 and only when synced; its rate knob shows
                // only on page 2 when free.
                EXPECT_EQ (get (ParamId::scanDiv (k)).isVisible(), page == 2 && synced) << where;
                EXPECT_EQ (get (ParamId::scanRate (k)).isVisible(), page == 2 && ! synced) << where;
            }

            // The delay pair ignores the page and follows bit 3 alone.
            EXPECT_EQ (get (ParamId::delayDiv).isVisible(), delaySynced) << where;
            EXPECT_EQ (get (ParamId::delayTime).isVisible(), ! delaySynced) << where;
        }
    }
}

// Uses its own processor and panel so that both syncs are set before the panel exists; the swap
// must hold from construction, with no pumping.
TEST (PagesAtOpening, ADelaySyncedBeforeTheWindowOpensShowsItsSelectorAtOnce)
{
    TendraAudioProcessor processor;
    processor.setParam (ParamId::delaySync, 1.0f);
    processor.setParam (ParamId::scanSync (1), 1.0f);

    TendraContent content (processor);
    EXPECT_TRUE (content.findChildWithID (ParamId::delayDiv)->isVisible());
    EXPECT_FALSE (content.findChildWithID (ParamId::delayTime)->isVisible());
    // Scan 1 is synced, but its selector stays hidden because page 0 is shown.
    EXPECT_FALSE (content.findChildWithID (ParamId::scanDiv (1))->isVisible()); // PROBES is shown

    content.setTab (2);
    EXPECT_TRUE (content.findChildWithID (ParamId::scanDiv (1))->isVisible());
    EXPECT_FALSE (content.findChildWithID (ParamId::scanRate (1))->isVisible());
}

// A host or preset changing a sync switch is followed by the panel's own timer.
TEST_F (Pages, TheTimerFollowsASyncChangeMadeElsewhere)
{
    content->setTab (2);
    // The later checks assume scan 0 starts free, so this stops the test early if it does not.
    ASSERT_TRUE (get (ParamId::scanRate (0)).isVisible());

    processor.setParam (ParamId::scanSync (0), 1.0f);
    processor.setParam (ParamId::delaySync, 1.0f);

    // Polls the message loop until both selectors show; the expectation fails if that never
    // happens.
    EXPECT_TRUE (EditorDriver::pumpUntil ([&] { return get (ParamId::scanDiv (0)).isVisible() && get (ParamId::delayDiv).isVisible(); }));
    EXPECT_FALSE (get (ParamId::scanRate (0)).isVisible());
    EXPECT_FALSE (get (ParamId::delayTime).isVisible());
}

TEST_F (Pages, ArmingAnotherScanRetargetsTheViewAndKeepsTheStroke)
{
    auto& view = content->getFieldView();
    content->setTab (2);

    // Arming scan 0 switches the view to a crosshair cursor.
    EditorDriver::click (get ("draw0"));
    EXPECT_TRUE (get<juce::Button> ("draw0").getToggleState());
    EXPECT_EQ (view.getArmedScan(), 0);
    EXPECT_TRUE (view.getMouseCursor() == juce::MouseCursor::CrosshairCursor);

    // Two points given in view coordinates leave a stroke of size 2.
    SimulatedMouse (view).stroke ({ { 58.4f, 39.6f }, { 116.8f, 118.8f } });
    // Arming another scan moves the arm and toggles the Draw buttons, but keeps the stroke already
    // drawn.
    EditorDriver::click (get ("draw1"));
    EXPECT_FALSE (get<juce::Button> ("draw0").getToggleState());
    EXPECT_TRUE (get<juce::Button> ("draw1").getToggleState());
    EXPECT_EQ (view.getArmedScan(), 1);
    EXPECT_EQ (view.getStroke().size(), 2u);

    // Clicking the armed button again disarms, drops the stroke and restores the normal cursor.
    EditorDriver::click (get ("draw1")); // disarm
    EXPECT_FALSE (get<juce::Button> ("draw1").getToggleState());
    EXPECT_EQ (view.getArmedScan(), -1);
    EXPECT_TRUE (view.getStroke().empty());
    EXPECT_TRUE (view.getMouseCursor() == juce::MouseCursor::NormalCursor);
}

TEST_F (Pages, LeavingTheScanPageDisarmsAndDropsTheStroke)
{
    auto& view = content->getFieldView();
    content->setTab (2);
    EditorDriver::click (get ("draw2"));
    // A press with no release leaves a one-point stroke.
    SimulatedMouse (view).down ({ 292.0f, 198.0f }); // a stroke begun

    // Leaving page 2 disarms, clears the stroke and un-toggles every Draw button, as the return to
    // page 2 then confirms.
    content->setTab (3);
    EXPECT_EQ (view.getArmedScan(), -1);
    EXPECT_TRUE (view.getStroke().empty());
    EXPECT_TRUE (view.getMouseCursor() == juce::MouseCursor::NormalCursor);

    content->setTab (2);
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE (get<juce::Button> ("draw" + juce::String (k)).getToggleState());
}

TEST_F (Pages, SwitchingWithinTheScanPageKeepsAnArmedScan)
{
    auto& view = content->getFieldView();
    content->setTab (2);
    EditorDriver::click (get ("draw1"));
    SimulatedMouse (view).down ({ 292.0f, 198.0f }); // a stroke begun

    // Calling setTab with the page already shown keeps the arm and the one-point stroke.
    content->setTab (2);
    EXPECT_EQ (view.getArmedScan(), 1);
    EXPECT_EQ (view.getStroke().size(), 1u);
    EXPECT_TRUE (get<juce::Button> ("draw1").getToggleState());
}

TEST_F (Pages, ClearEmptiesThePathEvenWhileArmedAndLeavesTheStroke)
{
    auto& view = content->getFieldView();
    // Scan 0 gets three path points and scan 1 two, so Clear can be seen to touch only its own
    // scan.
    processor.setScanPathFromString (0, "0.1,0.1;0.9,0.9;0.5,0.2");
    processor.setScanPathFromString (1, "0.2,0.2;0.8,0.8");
    content->setTab (2);
    EditorDriver::click (get ("draw0"));
    SimulatedMouse (view).stroke ({ { 175.2f, 118.8f }, { 233.6f, 158.4f } });

    // The scan table must be active for scan 0 before Clear, or the check that it drops to 0 would
    // prove nothing.
    ASSERT_EQ (processor.scanTables.activeCount (0), 96);

    // Clear empties the processor's path and table for scan 0 only; the view's arm and its
    // two-point stroke stay.
    EditorDriver::click (get ("clear0"));
    EXPECT_TRUE (processor.getScanPath (0).empty());
    EXPECT_EQ (processor.scanTables.activeCount (0), 0); // the table went with it
    EXPECT_EQ (processor.getScanPath (1).size(), 2u);      // only its own scan
    EXPECT_EQ (view.getArmedScan(), 0);
    EXPECT_EQ (view.getStroke().size(), 2u);
}

// The field view is the only record of the armed scan: arming or disarming it from
// anywhere shows on the Draw buttons.
TEST_F (Pages, TheDrawButtonsShowWhatTheFieldViewHasArmed)
{
    auto& view = content->getFieldView();
    content->setTab (2);

    // Arms from the view itself rather than by a button; the buttons must still follow.
    view.armScan (2);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (get<juce::Button> ("draw" + juce::String (k)).getToggleState(), k == 2) << k;

    view.disarm();
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE (get<juce::Button> ("draw" + juce::String (k)).getToggleState()) << k;
}

// A host changes a sync switch from a thread of its own: the swap follows through the
// message thread.
TEST_F (Pages, ASyncSwitchChangedOnAnotherThreadSwapsItsControls)
{
    content->setTab (2);
    ASSERT_TRUE (get (ParamId::scanRate (1)).isVisible());

    // Changes the parameter from a thread other than the message thread and joins it, so the
    // change is complete before pumping begins.
    std::thread host ([this] { processor.apvts.getParameter (ParamId::scanSync (1))->setValueNotifyingHost (1.0f); });
    host.join();

    EXPECT_TRUE (EditorDriver::pumpUntil ([&] { return get (ParamId::scanDiv (1)).isVisible(); }));
    EXPECT_FALSE (get (ParamId::scanRate (1)).isVisible());
}
