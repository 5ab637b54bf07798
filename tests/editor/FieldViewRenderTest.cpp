#include <gtest/gtest.h>

#include "editor/FieldColourMap.h"
#include "editor/FieldView.h"
#include "editor/Theme.h"
#include "processor/PluginProcessor.h"
#include "support/Artefacts.h"
#include "support/SimulatedMouse.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

#include <cstdlib>

namespace
{
// A scene with every layer at a known place: a field of four flat quadrants, two probes
// linked by a bent edge, two scans with paths and dots, proximity on, one ripple.
struct KnownScene : ::testing::Test
{
    static constexpr float quadrant[2][2] = { { 0.0f, 0.1f }, { 0.3f, 0.2f } }; // [top/bottom][left/right]

    KnownScene()
    {
        std::vector<float> cells;
        for (int row = 0; row < 96; ++row)
            for (int col = 0; col < 128; ++col)
                cells.push_back (quadrant[row >= 48][col >= 64]);
        p.fieldDisplay.replace (std::move (cells), { 128, 96 });

        place (0, 0.25f, 0.25f);
        place (1, 0.75f, 0.25f);
        place (2, 0.6f, 0.8f);
        place (3, 0.9f, 0.9f);

        auto& m = p.modulation;
        m.probeValue[0] = 1.0f;
        m.probeValue[1] = 0.5f;

        p.setParam (ParamId::edgeConn (0), TendraMod::linkP1P2);
        p.setParam (ParamId::edgeBend (0), 1.0f);
        m.edgeValue[0] = 1.0f;

        p.setScanPath (0, { { 0.2f, 0.6f }, { 0.2f, 0.95f } });
        p.setScanPath (1, { { 0.85f, 0.55f }, { 0.85f, 0.95f } });
        m.scanDotX[0] = 0.2f;
        m.scanDotY[0] = 0.8f;
        m.scanValue[0] = 1.0f;
        m.scanDotX[1] = 0.85f;
        m.scanDotY[1] = 0.7f;
        m.scanValue[1] = 0.25f;

        p.setParam (ParamId::proxPair, TendraMod::proximityS1S2);
        m.proxValue = 0.5f;

        p.injectX = 0.6f;
        p.injectY = 0.3f;
        p.injectCount = 1;

        view.setBounds (0, 0, 584, 396);
        view.timerCallback();
    }

    void place (int i, float x, float y)
    {
        p.setParam (ParamId::probeX (i), x);
        p.setParam (ParamId::probeY (i), y);
    }

    juce::Image render (float scale = 1.0f) { return view.createComponentSnapshot (view.getLocalBounds(), true, scale); }

    static juce::Colour field (int row, int col) { return FieldColourMap::colourFor (quadrant[row][col]); }

    TendraAudioProcessor p;
    FieldView view { p };
};

// Within tol on every channel, alpha included.
::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tol = 2)
{
    const int d[] = { actual.getRed() - expected.getRed(), actual.getGreen() - expected.getGreen(),
                      actual.getBlue() - expected.getBlue(), actual.getAlpha() - expected.getAlpha() };

    for (int x : d)
        if (std::abs (x) > tol)
            return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not " << expected.toDisplayString (true);

    return ::testing::AssertionSuccess();
}
}

TEST_F (KnownScene, RendersEveryLayerWhereItBelongs)
{
    const auto image = render();
    keepArtefact (image, "fieldview.png");
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 584, 396));

    // Backdrop: rounded corners stay empty; along the straight edge the outline sits on the field.
    for (auto corner : { juce::Point<int> { 0, 0 }, { 583, 0 }, { 0, 395 }, { 583, 395 } })
        EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 0) << corner.toString();
    EXPECT_TRUE (near (image.getPixelAt (0, 60), field (0, 0).overlaidWith (Theme::border.withAlpha ((juce::uint8) 0x80))));

    // The field, stretched: each quadrant in its map colour, away from everything drawn over it.
    EXPECT_TRUE (near (image.getPixelAt (40, 40), field (0, 0), 1));
    EXPECT_TRUE (near (image.getPixelAt (540, 40), field (0, 1), 1));
    EXPECT_TRUE (near (image.getPixelAt (40, 250), field (1, 0), 1));
    EXPECT_TRUE (near (image.getPixelAt (400, 380), field (1, 1), 1));

    // Probe 1 at (146, 99), value 1: a solid cream core of radius 6, the field again at
    // radius 8.5 (between core and ring), its rose ring at radius 11, the field beyond.
    EXPECT_EQ (image.getPixelAt (146, 99), Theme::fieldCream);
    EXPECT_EQ (image.getPixelAt (150, 99), Theme::fieldCream);
    EXPECT_TRUE (near (image.getPixelAt (154, 99), field (0, 0), 1));
    const auto ring = image.getPixelAt (156, 99);
    EXPECT_GT (ring.getRed(), 0x80);
    EXPECT_LT (ring.getGreen(), 0x50);
    EXPECT_TRUE (near (image.getPixelAt (160, 99), field (0, 0), 1));

    // Scan 1's dot at (116.8, 316.8), value 1: radius 7 in cream over its teal path (the
    // proximity line leaves it to the right), the field to its left.
    EXPECT_TRUE (near (image.getPixelAt (116, 316), Theme::fieldCream, 1));
    EXPECT_EQ (image.getPixelAt (116, 322), Theme::fieldCream);
    EXPECT_EQ (image.getPixelAt (111, 316), Theme::fieldCream);
    EXPECT_TRUE (near (image.getPixelAt (104, 316), field (1, 0), 1));
    EXPECT_TRUE (near (image.getPixelAt (116, 250), field (1, 0).overlaidWith (Theme::accentTeal.withAlpha ((juce::uint8) 179))));

    // The edge bends down: its middle passes (292, 198), not the straight line's (292, 99).
    const auto bent = image.getPixelAt (292, 198);
    EXPECT_GT (bent.getRed(), 0xc0);
    EXPECT_GT (bent.getBlue(), 0xa0);
    EXPECT_TRUE (near (image.getPixelAt (280, 99), field (0, 0), 1));

    // The ripple's core, one tick old, at (350.4, 118.8): cream at alpha 0.8 over the field.
    EXPECT_TRUE (near (image.getPixelAt (350, 118), field (0, 1).overlaidWith (Theme::fieldCream.withAlpha ((juce::uint8) 204)), 3));
}

TEST_F (KnownScene, ScalesAsAWhole)
{
    const auto image = render (1.5f);
    keepArtefact (image, "fieldview@1.5.png");
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 876, 594));

    EXPECT_EQ (image.getPixelAt (219, 148), Theme::fieldCream); // probe 1's core
    EXPECT_EQ (image.getPixelAt (175, 482), Theme::fieldCream); // scan 1's dot
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_TRUE (near (image.getPixelAt (60, 60), field (0, 0), 1));
}

TEST_F (KnownScene, ProximityLinkOnlyAboveOneHundredth)
{
    p.modulation.proxValue = 0.0f;
    const auto none = render();

    p.modulation.proxValue = 0.01f;
    const auto atThreshold = render();

    p.modulation.proxValue = 0.02f;
    const auto above = render();

    // On the line between the dots, halfway: (306.6, 297).
    EXPECT_EQ (atThreshold.getPixelAt (306, 297), none.getPixelAt (306, 297));
    EXPECT_NE (above.getPixelAt (306, 297), none.getPixelAt (306, 297));

    // A pair that includes a scan without a path draws nothing, whatever the value.
    p.modulation.proxValue = 1.0f;
    p.setParam (ParamId::proxPair, TendraMod::proximityS1S3);
    EXPECT_EQ (render().getPixelAt (306, 297), none.getPixelAt (306, 297));
}

TEST_F (KnownScene, AStrokeInProgressShowsInTheArmedScansColour)
{
    const auto unarmed = render();
    EXPECT_TRUE (near (unarmed.getPixelAt (29, 100), field (0, 0), 1));

    // Pressed and dragged, not released: x = 29.2, in the top-left quadrant.
    view.armScan (0);
    SimulatedMouse mouse (view);
    mouse.down ({ 29.2f, 39.6f });
    mouse.drag ({ 29.2f, 158.4f });
    ASSERT_EQ (view.getStroke().size(), 2u);

    for (int k : { 0, 1, 2, 5 })
    {
        view.armScan (k);
        const auto expected = field (0, 0).overlaidWith (Theme::scanColour (std::min (k, 2)).withAlpha ((juce::uint8) 128));
        EXPECT_TRUE (near (render().getPixelAt (29, 100), expected)) << k;
    }
}
