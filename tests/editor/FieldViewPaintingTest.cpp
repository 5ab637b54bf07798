#include <gtest/gtest.h>

#include "editor/FieldControls.h"
#include "editor/FieldView.h"
#include "field/FieldPatterns.h"
#include "processor/PluginProcessor.h"
#include "support/SimulatedMouse.h"
#include "state/ParameterIds.h"

#include <cmath>
#include <vector>

namespace
{
const auto shift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

// The view at its size in the window, probe 1 in the middle; the spots it paints are read
// back from the queue to the audio thread.
struct Painting : ::testing::Test
{
    Painting()
    {
        view.setBounds (0, 0, 584, 396);
        p.setParam (ParamId::probeX (0), 0.5f);
        p.setParam (ParamId::probeY (0), 0.5f);
    }

    std::vector<PaintedSpots::Spot> spotsPainted()
    {
        std::vector<PaintedSpots::Spot> spots;
        p.paintedSpots.takeAll ([&] (PaintedSpots::Spot s) { spots.push_back (s); });
        return spots;
    }

    TendraAudioProcessor p;
    FieldView view { p };
    SimulatedMouse mouse { view };
};

float cellsBetween (PaintedSpots::Spot a, PaintedSpots::Spot b)
{
    return std::hypot ((a.x - b.x) * 128.0f, (a.y - b.y) * 96.0f);
}
}

// Shift or the right button paints where the press lands, on a probe too, and never grabs it.
TEST_F (Painting, AShiftOrRightPressPaintsEvenOnAProbeAndLeavesTheProbe)
{
    for (const auto mods : { shift, right })
    {
        mouse.down ({ 292.0f, 198.0f }, mods); // on probe 1
        mouse.up ({ 292.0f, 198.0f });

        const auto spots = spotsPainted();
        ASSERT_EQ (spots.size(), 1u);
        EXPECT_NEAR (spots[0].x, 0.5f, 1e-6f);
        EXPECT_NEAR (spots[0].y, 0.5f, 1e-6f);
        EXPECT_EQ (view.getDraggedProbe(), -1);
        EXPECT_EQ (p.apvts.getRawParameterValue (ParamId::probeX (0))->load(), 0.5f);
        EXPECT_FALSE (p.getHistory().canUndo()); // the field is no part of a patch
    }
}

// A slow stroke (many small moves) and a fast one (one big move) leave the same trail:
// a spot every spot radius (5 cells at the default amount) along the way.
TEST_F (Painting, ASlowAndAFastStrokeLeaveTheSameEvenTrail)
{
    mouse.down ({ 50.0f, 100.0f }, right);
    for (int i = 1; i <= 100; ++i)
        mouse.drag ({ 50.0f + 4.0f * (float) i, 100.0f + 1.5f * (float) i });
    mouse.up ({ 450.0f, 250.0f });
    const auto slow = spotsPainted();

    mouse.down ({ 50.0f, 100.0f }, right);
    mouse.drag ({ 450.0f, 250.0f });
    mouse.up ({ 450.0f, 250.0f });
    const auto fast = spotsPainted();

    ASSERT_EQ (slow.size(), fast.size());
    EXPECT_GT (slow.size(), 15u);

    for (size_t i = 0; i < slow.size(); ++i)
    {
        EXPECT_NEAR (slow[i].x, fast[i].x, 1e-4f) << i;
        EXPECT_NEAR (slow[i].y, fast[i].y, 1e-4f) << i;
        if (i > 0)
        {
            EXPECT_NEAR (cellsBetween (slow[i - 1], slow[i]), 5.0f, 1e-3f) << i;
        }
    }
}

TEST_F (Painting, APlainClickOrDragPaintsNothingAndAnArmedScanStillDraws)
{
    mouse.stroke ({ { 40.0f, 40.0f }, { 120.0f, 90.0f } }); // far from every probe
    EXPECT_TRUE (spotsPainted().empty());

    view.armScan (1);
    mouse.stroke ({ { 40.0f, 300.0f }, { 200.0f, 320.0f }, { 400.0f, 300.0f } });
    EXPECT_EQ (p.getScanPath (1).size(), 3u);
    EXPECT_TRUE (spotsPainted().empty());

    // Painting while armed leaves the scan's path and stroke as they were.
    const auto stroke = view.getStroke();
    mouse.down ({ 100.0f, 100.0f }, shift);
    mouse.drag ({ 300.0f, 100.0f });
    mouse.up ({ 300.0f, 100.0f });
    EXPECT_GT (spotsPainted().size(), 5u);
    EXPECT_EQ (view.getStroke().size(), stroke.size());
    EXPECT_EQ (p.getScanPath (1).size(), 3u);
    EXPECT_EQ (view.getArmedScan(), 1);
}

// The brush shows while Shift is held over the field; while the morph holds the field it
// shows crossed out, says why, and a stroke paints nothing.
TEST_F (Painting, TheBrushShowsWhileShiftIsHeldAndSaysWhenPaintingDoesNothing)
{
    mouse.move ({ 100.0f, 100.0f });
    EXPECT_EQ (view.getPointer(), FieldView::Pointer::normal);

    view.mouseMove (EditorDriver::mouseEventAt (view, { 100.0f, 100.0f }, juce::ModifierKeys::shiftModifier, { 100.0f, 100.0f }, false));
    EXPECT_EQ (view.getPointer(), FieldView::Pointer::painting);
    EXPECT_TRUE (view.getMouseCursor() == BrushStroke::cursor (true));
    EXPECT_TRUE (view.getTooltip().isEmpty());

    p.setParam (ParamId::morphEnable, 1.0f);
    view.mouseMove (EditorDriver::mouseEventAt (view, { 100.0f, 100.0f }, juce::ModifierKeys::shiftModifier, { 100.0f, 100.0f }, false));
    EXPECT_EQ (view.getPointer(), FieldView::Pointer::frozen);
    EXPECT_TRUE (view.getMouseCursor() == BrushStroke::cursor (false));
    EXPECT_TRUE (view.getTooltip().contains ("morph"));

    mouse.down ({ 100.0f, 100.0f }, right);
    mouse.drag ({ 300.0f, 200.0f });
    mouse.up ({ 300.0f, 200.0f });
    EXPECT_TRUE (spotsPainted().empty());
}

//==============================================================================
// A field at rest invites the user to wake it, without covering a probe; an empty one
// offers Reseed right there.

TEST (FieldStillness, RestsAfterTenStillSecondsIsEmptyAfterOneAndNeverWhileHeld)
{
    FieldStillness still;
    std::vector<float> cells (128 * 96, 0.3f);
    juce::uint32 t = 1000;

    EXPECT_EQ (still.update (cells, false, t), FieldStillness::State::moving);
    EXPECT_EQ (still.update (cells, false, t + 9900), FieldStillness::State::moving);
    EXPECT_EQ (still.update (cells, false, t + 10000), FieldStillness::State::resting);
    EXPECT_EQ (still.update (cells, true, t + 10100), FieldStillness::State::moving); // the morph holds it

    // Slow creep (under 0.05 a second) is rest; a visible change is motion.
    t += 20000;
    still.update (cells, false, t);
    for (int second = 1; second <= 11; ++second)
    {
        for (size_t i = 0; i < 200; ++i)
            cells[i] += 0.03f;
        still.update (cells, false, t + 1000 * (juce::uint32) second);
    }
    EXPECT_EQ (still.update (cells, false, t + 11000), FieldStillness::State::resting);

    for (size_t i = 0; i < 8; ++i)
        cells[i] += 0.2f;
    EXPECT_EQ (still.update (cells, false, t + 11100), FieldStillness::State::moving);

    std::fill (cells.begin(), cells.end(), 0.001f);
    still.update (cells, false, t + 12000);
    EXPECT_EQ (still.update (cells, false, t + 12900), FieldStillness::State::moving);
    EXPECT_EQ (still.update (cells, false, t + 13000), FieldStillness::State::empty);
}

TEST_F (Painting, TheRestingLineFadesInWhereNoProbeIsAndAnEmptyFieldOffersReseed)
{
    // Probes along the bottom: the line goes to the top.
    for (int i = 0; i < 4; ++i)
    {
        p.setParam (ParamId::probeX (i), 0.2f + 0.2f * (float) i);
        p.setParam (ParamId::probeY (i), 0.95f);
    }

    std::vector<float> empty (128 * 96, 0.0f);
    p.fieldDisplay.replace (empty, { 128, 96 });

    for (int frame = 0; frame < 30 + 15; ++frame) // a second to call it empty, half a second to fade in
    {
        view.timerCallback();
        juce::Thread::sleep (frame < 30 ? 35 : 0);
    }

    const auto& hint = view.getHint();
    ASSERT_EQ (hint.getShown(), FieldStillness::State::empty);
    EXPECT_GT (hint.getOpacity(), 0.9f);
    EXPECT_TRUE (hint.isVisible());
    EXPECT_LT (hint.getBottom(), 396 / 2);

    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE (hint.getBounds().toFloat().intersects (juce::Rectangle<float> (26.0f, 26.0f).withCentre (view.probePos (i)))) << i;

    auto* reseed = dynamic_cast<juce::Button*> (hint.findChildWithID ("hintReseed"));
    ASSERT_NE (reseed, nullptr);
    EXPECT_TRUE (reseed->isVisible());
    EXPECT_EQ (p.reseed.patchSeedNumber(), 1);
    reseed->triggerClick();
    EXPECT_TRUE (EditorDriver::pumpUntil ([&] { return p.reseed.patchSeedNumber() != 1; }));

    // The field comes back: the line fades out.
    std::vector<float> alive (128 * 96, 0.0f);
    for (size_t i = 0; i < alive.size(); i += 3)
        alive[i] = 0.4f;
    p.fieldDisplay.replace (alive, { 128, 96 });

    for (int frame = 0; frame < 16; ++frame)
        view.timerCallback();

    EXPECT_FALSE (hint.isVisible());
}

// The pattern menu says which patterns move on their own, beside the names, which stay.
TEST (PatternMenu, MarksThePatternsThatKeepMoving)
{
    TendraAudioProcessor p;
    juce::Component canvas;
    FieldControls controls (p, canvas);
    auto& selector = dynamic_cast<juce::ComboBox&> (*canvas.findChildWithID ("pattern"));

    std::vector<juce::String> names, marks;
    for (juce::PopupMenu::MenuItemIterator item (*selector.getRootMenu()); item.next();)
    {
        names.push_back (item.getItem().text);
        marks.push_back (item.getItem().shortcutKeyDescription);
        EXPECT_EQ (item.getItem().itemID, (int) names.size());
    }

    EXPECT_EQ (names, (std::vector<juce::String> { "Spots", "Coral", "Stripes", "Cells", "Pulse", "Drift" }));
    EXPECT_EQ (marks, (std::vector<juce::String> { "", "", "", "moves for a minute", "moves for a minute", "keeps moving" }));
}
