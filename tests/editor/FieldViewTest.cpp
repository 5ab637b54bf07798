#include <gtest/gtest.h>

#include "editor/FieldView.h"
#include "processor/PluginProcessor.h"
#include "support/GestureRecorder.h"
#include "support/PatchValues.h"
#include "support/SimulatedMouse.h"
#include "state/ParameterIds.h"

#include <memory>
#include <vector>

namespace
{
// A view at its size in the window, probe 1 in the middle, the others out of reach.
struct FieldViewFixture : ::testing::Test
{
    FieldViewFixture()
    {
        view.setBounds (0, 0, 584, 396);
        placeProbe (0, 0.5f, 0.5f);
        placeProbe (1, 0.1f, 0.1f);
        placeProbe (2, 0.9f, 0.1f);
        placeProbe (3, 0.9f, 0.9f);
    }

    void placeProbe (int i, float x, float y)
    {
        p.setParam (ParamId::probeX (i), x);
        p.setParam (ParamId::probeY (i), y);
    }

    juce::Point<float> probeValues (int i)
    {
        return { plainValue (p, ParamId::probeX (i)), plainValue (p, ParamId::probeY (i)) };
    }

    TendraAudioProcessor p;
    FieldView view { p };
    SimulatedMouse mouse { view };
};

// The gesture events a recorder saw, as "p0x begin" and "p0y end"; changes left out.
std::vector<juce::String> gestures (const GestureRecorder& recorder, juce::AudioProcessor& p)
{
    std::vector<juce::String> list;
    for (const auto& e : recorder.events)
        if (e.type != GestureRecorder::Type::change)
            list.push_back (dynamic_cast<juce::AudioProcessorParameterWithID&> (*p.getParameters()[e.index]).paramID
                            + (e.type == GestureRecorder::Type::begin ? " begin" : " end"));
    return list;
}

using FieldViewMouse = FieldViewFixture;
using FieldViewStroke = FieldViewFixture;
using FieldViewTimer = FieldViewFixture;
}

TEST_F (FieldViewMouse, APressStrictlyWithinEighteenPixelsGrabsTheProbe)
{
    struct Case { float dx, dy; bool grabs; };

    for (auto c : { Case { 17.9f, 0.0f, true }, Case { 0.0f, -17.9f, true }, Case { 0.0f, 0.0f, true },
                    Case { 18.0f, 0.0f, false }, Case { -18.0f, 0.0f, false }, Case { 0.0f, 18.0f, false },
                    Case { 40.0f, 40.0f, false } })
    {
        placeProbe (0, 0.5f, 0.5f);
        const auto before = probeValues (0);
        const auto press = view.probePos (0) + juce::Point<float> { c.dx, c.dy };

        mouse.down (press);

        SCOPED_TRACE (juce::String (c.dx) + ", " + juce::String (c.dy));
        EXPECT_EQ (view.getDraggedProbe(), c.grabs ? 0 : -1);

        if (c.grabs) // the probe jumps to the pointer
        {
            EXPECT_NEAR (probeValues (0).x, press.x / 584.0f, 1e-4f);
            EXPECT_NEAR (probeValues (0).y, press.y / 396.0f, 1e-4f);
        }
        else
        {
            EXPECT_EQ (probeValues (0), before);
        }

        mouse.up (press);
        EXPECT_EQ (view.getDraggedProbe(), -1);
    }
}

TEST_F (FieldViewMouse, EqualDistancesTakeTheLowerIndexAndANearerProbeWins)
{
    // Probes 2, 3 and 4 on one spot: always probe 2 (index 1).
    for (int i : { 1, 2, 3 })
        placeProbe (i, 0.3f, 0.3f);

    const auto stack = view.probePos (1);
    mouse.down (stack + juce::Point<float> { 5.0f, 3.0f });
    EXPECT_EQ (view.getDraggedProbe(), 1);
    mouse.up (stack);

    // Probe 2 five pixels right of probe 1: a press 2 pixels right of probe 1 takes
    // probe 1, one 3.5 pixels right takes the nearer probe 2, though 1 is within reach too.
    placeProbe (0, 0.5f, 0.5f);
    placeProbe (1, 0.5f + 5.0f / 584.0f, 0.5f);
    const auto first = view.probePos (0);

    mouse.down (first + juce::Point<float> { 2.0f, 0.0f });
    EXPECT_EQ (view.getDraggedProbe(), 0);
    mouse.up (first);

    placeProbe (0, 0.5f, 0.5f);
    mouse.down (first + juce::Point<float> { 3.5f, 0.0f });
    EXPECT_EQ (view.getDraggedProbe(), 1);
    mouse.up (first);
}

TEST_F (FieldViewMouse, DraggingFollowsThePointerAndPinsToTheEdges)
{
    mouse.down (view.probePos (0));

    mouse.drag ({ 146.0f, 297.0f });
    EXPECT_NEAR (probeValues (0).x, 0.25f, 1e-4f);
    EXPECT_NEAR (probeValues (0).y, 0.75f, 1e-4f);

    mouse.drag ({ -50.0f, 1000.0f });
    EXPECT_EQ (probeValues (0), (juce::Point<float> { 0.0f, 1.0f }));

    mouse.drag ({ 5000.0f, -3.0f });
    EXPECT_EQ (probeValues (0), (juce::Point<float> { 1.0f, 0.0f }));

    mouse.up ({ 5000.0f, -3.0f });
    mouse.drag ({ 100.0f, 100.0f }); // released: nothing follows any more
    EXPECT_EQ (probeValues (0), (juce::Point<float> { 1.0f, 0.0f }));

    // The other probes never moved.
    EXPECT_NEAR (probeValues (1).x, 0.1f, 1e-4f);
    EXPECT_NEAR (probeValues (3).y, 0.9f, 1e-4f);
}

TEST_F (FieldViewMouse, AProbeDragIsOneGestureOnBothCoordinates)
{
    ScopedGestureRecorder log (p);

    mouse.down (view.probePos (0));
    EXPECT_EQ (gestures (log, p), (std::vector<juce::String> { "p0x begin", "p0y begin" }));

    mouse.drag ({ 100.0f, 100.0f });
    mouse.drag ({ 120.0f, 90.0f });
    mouse.up ({ 120.0f, 90.0f });
    EXPECT_EQ (gestures (log, p), (std::vector<juce::String> { "p0x begin", "p0y begin", "p0x end", "p0y end" }));
    EXPECT_EQ (log.fault(), ""); // every change of the drag inside its gesture

    // A press that grabs nothing opens nothing and changes nothing; neither does a stroke.
    log.events.clear();
    mouse.click ({ 400.0f, 300.0f });
    view.armScan (0);
    mouse.stroke ({ { 10.0f, 10.0f }, { 200.0f, 200.0f } });
    EXPECT_TRUE (log.events.empty());
}

TEST_F (FieldViewMouse, AGestureLeftOpenIsClosed)
{
    ScopedGestureRecorder log (p);

    // The panel arms a scan in the middle of a drag: the release still ends the gesture.
    mouse.down (view.probePos (0));
    view.armScan (1);
    mouse.up ({ 30.0f, 30.0f });
    EXPECT_EQ (gestures (log, p), (std::vector<juce::String> { "p0x begin", "p0y begin", "p0x end", "p0y end" }));
    view.disarm();

    // The view closes while a probe is held (the editor is closed mid-drag).
    log.events.clear();
    {
        FieldView second (p);
        second.setBounds (0, 0, 584, 396);
        SimulatedMouse other (second);
        other.down (second.probePos (3));
    }
    EXPECT_EQ (gestures (log, p), (std::vector<juce::String> { "p3x begin", "p3y begin", "p3x end", "p3y end" }));
    EXPECT_EQ (log.fault(), "");
}

TEST_F (FieldViewMouse, CursorShowsWhatAPressWouldDo)
{
    const auto probe = view.probePos (0);

    mouse.move (probe + juce::Point<float> { 10.0f, 0.0f });
    EXPECT_EQ (view.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    mouse.move (probe + juce::Point<float> { 18.0f, 0.0f });
    EXPECT_EQ (view.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    mouse.down (probe);
    EXPECT_EQ (view.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));
    mouse.drag (probe + juce::Point<float> { 60.0f, 0.0f });
    mouse.up (probe + juce::Point<float> { 60.0f, 0.0f }); // the probe is under the pointer again
    EXPECT_EQ (view.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    view.armScan (2);
    mouse.move (view.probePos (0)); // armed: drawing, even over a probe
    EXPECT_EQ (view.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::CrosshairCursor));
}

TEST_F (FieldViewStroke, AStrokeOfTwoPointsOrMoreReplacesTheArmedScansPath)
{
    p.setScanPath (0, { { 0.1f, 0.1f }, { 0.2f, 0.2f }, { 0.3f, 0.1f } });
    view.armScan (1);

    mouse.stroke ({ { 58.4f, 39.6f }, { 60.0f, 40.0f }, { 292.0f, 198.0f }, { 292.0f, 200.0f }, { 700.0f, -20.0f } });

    // The second and fourth points were closer than 0.02 of the field to the last kept one.
    const std::vector<ScanPoint> expected { { 0.1f, 0.1f }, { 0.5f, 0.5f }, { 1.0f, 0.0f } };
    const auto path = p.getScanPath (1);
    ASSERT_EQ (path.size(), expected.size());
    for (size_t j = 0; j < path.size(); ++j)
    {
        EXPECT_NEAR (path[j].x, expected[j].x, 1e-6f) << j;
        EXPECT_NEAR (path[j].y, expected[j].y, 1e-6f) << j;
    }

    EXPECT_EQ (p.scanTables.activeCount (1), 96); // the table was rebuilt
    EXPECT_EQ (p.getScanPath (0).size(), 3u);     // other scans untouched
    EXPECT_TRUE (p.getScanPath (2).empty());
    EXPECT_EQ (view.getStroke().size(), 3u);         // the stroke stays on show until disarmed

    // An armed index beyond the last scan draws into the last.
    view.armScan (7);
    mouse.stroke ({ { 10.0f, 10.0f }, { 300.0f, 300.0f } });
    EXPECT_EQ (p.getScanPath (2).size(), 2u);
    EXPECT_EQ (p.scanTables.activeCount (2), 96);
    EXPECT_EQ (p.getScanPath (1).size(), 3u);
}

TEST_F (FieldViewStroke, AStrokeThatNeverLeavesItsFirstSpotChangesNothing)
{
    const std::vector<ScanPoint> kept { { 0.2f, 0.2f }, { 0.8f, 0.6f } };
    p.setScanPath (0, kept);
    view.armScan (0);

    for (auto points : { std::vector<juce::Point<float>> { { 100.0f, 100.0f } },                        // a click
                         std::vector<juce::Point<float>> { { 100.0f, 100.0f }, { 105.0f, 104.0f }, { 101.0f, 99.0f } } }) // a wobble
    {
        mouse.down (points.front());
        for (auto q : points)
            mouse.drag (q);
        mouse.up (points.back());

        EXPECT_EQ (view.getStroke().size(), 1u);
        EXPECT_EQ (p.getScanPath (0), kept);
        EXPECT_EQ (p.scanTables.activeCount (0), 96);
    }

    // Nor does a probe under the pointer move while armed.
    const auto before = probeValues (0);
    mouse.stroke ({ view.probePos (0), view.probePos (0) + juce::Point<float> { 3.0f, 0.0f } });
    EXPECT_EQ (probeValues (0), before);
}

TEST_F (FieldViewTimer, OneRippleForEveryNewInjectionCountAtTheLastPosition)
{
    EXPECT_TRUE (view.getRipples().empty());

    // Three injections between two ticks: one ripple, at the last one's place.
    for (int n = 1; n <= 3; ++n)
    {
        p.injectX = 0.1f * (float) n;
        p.injectY = 0.2f * (float) n;
        p.injectCount = n;
    }

    view.timerCallback();
    ASSERT_EQ (view.getRipples().size(), 1u);
    EXPECT_FLOAT_EQ (view.getRipples()[0].x, 0.3f);
    EXPECT_FLOAT_EQ (view.getRipples()[0].y, 0.6f);
    EXPECT_FLOAT_EQ (view.getRipples()[0].age, 1.0f);

    // No new injection: it ages, shown with ages 1 to 16, gone on the 17th tick.
    for (int tick = 2; tick <= 16; ++tick)
    {
        view.timerCallback();
        ASSERT_EQ (view.getRipples().size(), 1u) << tick;
        EXPECT_FLOAT_EQ (view.getRipples()[0].age, (float) tick);
    }

    view.timerCallback();
    EXPECT_TRUE (view.getRipples().empty());
}

TEST_F (FieldViewTimer, NeverMoreThanSixteenRipplesOldestFirst)
{
    for (int n = 1; n <= 40; ++n)
    {
        p.injectX = (float) n / 40.0f;
        p.injectCount = n;
        view.timerCallback();

        const auto& ripples = view.getRipples();
        ASSERT_EQ ((int) ripples.size(), std::min (n, 16));

        for (size_t j = 0; j < ripples.size(); ++j) // the newest last, one tick younger each
        {
            EXPECT_FLOAT_EQ (ripples[j].age, (float) (ripples.size() - j));
            EXPECT_FLOAT_EQ (ripples[j].x, (float) (n - (int) (ripples.size() - 1 - j)) / 40.0f);
        }
    }
}

TEST_F (FieldViewTimer, ACountThatWrapsOrGoesBackStillCountsAsNew)
{
    p.injectCount = 5;
    view.timerCallback();
    p.injectCount = -2147483647 - 1; // an int counter that wrapped
    view.timerCallback();
    p.injectCount = 0;
    view.timerCallback();
    EXPECT_EQ (view.getRipples().size(), 3u);
}

TEST_F (FieldViewTimer, TheFieldPictureIsRebuiltInPlaceAndKeptWhenTheCopyIsBad)
{
    std::vector<float> cells (128 * 96, 0.0f);
    cells[5 * 128 + 7] = 1.0f; // column 7, row 5
    p.fieldDisplay.replace (cells, { 128, 96 });

    view.timerCallback();
    const auto image = view.getFieldImage();
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 128, 96));
    EXPECT_EQ (image.getPixelAt (7, 5), juce::Colour (0xfff3e9d6));
    EXPECT_EQ (image.getPixelAt (5, 7), juce::Colour (0xff211c18));

    const auto* pixels = image.getPixelData();
    cells[5 * 128 + 7] = 0.0f;
    p.fieldDisplay.replace (cells, { 128, 96 });
    view.timerCallback();
    EXPECT_EQ (view.getFieldImage().getPixelData(), pixels); // same image, new picture
    EXPECT_EQ (view.getFieldImage().getPixelAt (7, 5), juce::Colour (0xff211c18));

    // A grid of no size, or a copy shorter than the grid: the last picture stays.
    cells[0] = 1.0f;
    for (auto [w, h, count] : { std::tuple { 0, 96, 12288 }, std::tuple { 128, 0, 12288 }, std::tuple { 128, 96, 12287 } })
    {
        cells.resize ((size_t) count);
        p.fieldDisplay.replace (cells, { w, h });
        view.timerCallback();
        EXPECT_EQ (view.getFieldImage().getPixelData(), pixels);
        EXPECT_EQ (view.getFieldImage().getPixelAt (0, 0), juce::Colour (0xff211c18));
    }
}
