/*
 * Pins the content's layout to fixed pixel places on the 920 x 600 canvas and checks that
 * ControlTable alone decides those places. A table of expected rectangles samples the frame, each
 * tab page and the effect strip. Further tests check the strip's knob row and the tiling of its
 * modules. They also run WindowLayout::layoutModule by itself on small and odd-sized areas. The
 * last two tests walk ControlTable's rows and widgets against the content's children in both
 * directions, so a child without a row or a row without a child fails.
 */
#include "editor/ContentFixture.h"

#include "editor/ControlTable.h"
#include "editor/WindowLayout.h"
#include "state/ParameterIds.h"

#include <map>

namespace
{
struct Place
{
    // The component ID of the child whose bounds this rectangle must equal.
    juce::String id;
    int x, y, w, h;
};

// Documented places on the 920 x 600 canvas: the frame, samples of every page, and
// the strip as layoutModule and the space module's extras leave it.
const Place places[] {
    { "random", 596, 16, 70, 24 }, { "preset", 674, 16, 150, 24 }, { "fieldView", 16, 68, 584, 396 },
    { "tab0", 617, 69, 55, 22 }, { "tab1", 674, 69, 55, 22 }, { "tab2", 731, 69, 55, 22 },
    { "tab3", 788, 69, 55, 22 }, { "tab4", 845, 69, 58, 22 },
    { "PATTERN", 616, 302, 62, 28 }, { "pattern", 678, 305, 226, 22 },
    { ParamId::feed, 623, 332, 42, 42 }, { ParamId::outputGain, 851, 332, 42, 42 },
    { ControlTable::captionId (ParamId::feed), 616, 376, 57, 15 }, { ControlTable::captionId (ParamId::outputGain), 844, 376, 57, 15 },
    { ParamId::morphEnable, 618, 397, 22, 26 }, { "MORPH", 640, 397, 56, 26 },
    { "snapshotA", 697, 397, 28, 26 }, { "snapshotB", 727, 397, 28, 26 }, { ParamId::morph, 764, 397, 138, 26 },
    { "reseed", 618, 430, 74, 26 }, { "lockF", 700, 426, 24, 18 }, { "lockM", 772, 426, 24, 18 },
    { "lockF.letter", 700, 444, 24, 16 }, { "lockM.letter", 772, 444, 24, 16 }, { ParamId::autoGain, 806, 433, 94, 20 },
    // PROBES
    { "P1", 616, 92, 30, 50 }, { ParamId::probeTarget (3), 650, 254, 200, 26 }, { ParamId::probeDepth (3), 857, 245, 44, 44 },
    // EDGES
    { ParamId::edgeConn (0), 618, 105, 52, 24 }, { ParamId::edgeRead (3), 674, 255, 56, 24 }, { ParamId::edgeTarget (3), 734, 255, 88, 24 },
    { ParamId::edgeBend (3), 824, 247, 40, 40 }, { ParamId::edgeDepth (3), 864, 247, 40, 40 },
    // SCAN
    { "S3", 616, 184, 22, 46 }, { ParamId::scanRate (2), 643, 189, 36, 36 }, { ParamId::scanDiv (2), 639, 196, 44, 22 },
    { ParamId::scanSync (2), 685, 196, 20, 22 }, { ParamId::scanTarget (2), 709, 195, 78, 24 }, { ParamId::scanDepth (2), 792, 189, 36, 36 },
    { "draw2", 831, 196, 42, 22 }, { "clear2", 875, 196, 28, 22 },
    { "PROX", 616, 234, 34, 46 }, { ParamId::proxPair, 652, 245, 52, 24 }, { ParamId::proxTarget, 709, 245, 108, 24 },
    { ParamId::proxRange, 822, 238, 38, 38 }, { ParamId::proxDepth, 864, 238, 38, 38 },
    // ENV
    { "envMeter", 618, 92, 284, 16 }, { ParamId::envRelease, 835, 118, 42, 42 }, { ControlTable::captionId (ParamId::envRelease), 808, 162, 96, 16 },
    { ParamId::envDepth, 860, 194, 42, 42 }, { ParamId::envTarget, 619, 203, 236, 24 }, { "REACTIVE FIELD", 616, 250, 104, 42 },
    { ParamId::reactEnable, 723, 260, 22, 22 }, { ParamId::reactAmount, 861, 250, 34, 34 }, { ControlTable::captionId (ParamId::reactAmount), 852, 284, 52, 8 },
    // MIDI
    { ParamId::midiOutEnable, 618, 95, 22, 20 }, { ControlTable::captionId (ParamId::midiOutEnable), 640, 95, 60, 20 },
    { ParamId::midiOutHighRes, 700, 95, 22, 20 }, { ControlTable::captionId (ParamId::midiOutHighRes), 722, 95, 42, 20 },
    { "CH", 764, 95, 20, 20 }, { ParamId::midiOutChan, 784, 95, 66, 20 },
    { ParamId::midiSourceEnable (6), 618, 267, 22, 22 }, { ControlTable::captionId (ParamId::midiSourceEnable (6)), 640, 267, 118, 22 },
    { ParamId::midiSourceEnable (7), 762, 123, 22, 22 }, { ControlTable::captionId (ParamId::midiSourceEnable (12)), 784, 243, 118, 22 },
    // Strip
    { ParamId::filterEnable, 16, 484, 26, 22 }, { "FILTER", 42, 484, 140, 22 },
    { ParamId::filtCutoff, 21, 509, 44, 44 }, { ParamId::filtReso, 76, 509, 44, 44 }, { ParamId::filtMorph, 131, 509, 44, 44 },
    { ControlTable::captionId (ParamId::filtCutoff), 16, 556, 55, 16 }, { ControlTable::captionId (ParamId::filtReso), 71, 556, 55, 16 }, { ControlTable::captionId (ParamId::filtMorph), 126, 556, 55, 16 },
    { ParamId::grainEnable, 182, 484, 26, 22 }, { ParamId::shiftEnable, 404, 484, 26, 22 },
    { ParamId::spaceEnable, 515, 484, 26, 22 }, { ParamId::delaySync, 541, 484, 22, 22 }, { "SPACE", 567, 484, 221, 22 },
    { ParamId::delayTime, 520, 509, 44, 44 }, { ParamId::delayDiv, 512, 520, 60, 22 },
    { ParamId::stereoEnable, 792, 484, 26, 22 }, { ParamId::stereoPan, 854, 509, 44, 44 }, { ControlTable::captionId (ParamId::stereoPan), 848, 556, 56, 16 },
};
}

using Layout = ContentFixture;

TEST_F (Layout, ControlsStandAtTheirDocumentedPlaces)
{
    // getBounds is relative to the content, which the fixture places at the origin, so these are
    // canvas coordinates.
    for (const auto& place : places)
        EXPECT_EQ (get (place.id).getBounds(), juce::Rectangle<int> (place.x, place.y, place.w, place.h)) << place.id;
}

TEST_F (Layout, EveryStripKnobStandsAt509WithItsCaptionAt556)
{
    int knobs = 0;

    for (const auto& row : ControlTable::rows())
    {
        // Rows with a negative module are not in the strip; only knob rows inside a strip module
        // are checked.
        if (row.module < 0 || row.kind != ControlTable::Kind::knob)
            continue;

        ++knobs;
        const auto knob = get (row.id).getBounds();
        const auto caption = get (ControlTable::captionId (row.id)).getBounds();
        EXPECT_EQ (knob.getY(), 509) << row.id;
        EXPECT_EQ (knob.getWidth(), 44) << row.id;
        EXPECT_EQ (caption.getY(), 556) << row.id;
        EXPECT_EQ (caption.getHeight(), 16) << row.id;
        // For example, the cutoff knob at x 21, 44 wide, centres at 43, and so does its 55-wide
        // caption at x 16.
        EXPECT_EQ (knob.getCentreX(), caption.getCentreX()) << row.id; // each knob centred over its caption
    }

    // Sixteen strip knobs in all, across the five modules.
    EXPECT_EQ (knobs, 16);
}

// The strip's module shares are rounded down and cut from what is left, so the five
// modules tile it without gap or overlap and the last one takes the rest.
TEST_F (Layout, TheModulesTileTheStrip)
{
    const char* enables[] { ParamId::filterEnable, ParamId::grainEnable, ParamId::shiftEnable, ParamId::spaceEnable, ParamId::stereoEnable };
    // Left edges of the five module enables; the differences are the module widths, e.g. 182 - 16
    // = 166 for the filter.
    const int lefts[] { 16, 182, 404, 515, 792 };

    for (size_t m = 0; m < 5; ++m)
        EXPECT_EQ (get (enables[m]).getX(), lefts[m]) << enables[m];

    // The last module reaching the strip's right edge shows that it took the leftover pixels.
    EXPECT_EQ (get ("STEREO").getRight(), WindowLayout::effectStrip.getRight());
}

TEST_F (Layout, LayoutModuleHandlesAreasWithoutKnobsAndNarrowerThanTheToggle)
{
    juce::Label title;
    juce::ToggleButton enable;

    // With no knobs, the 26 x 22 toggle sits top left and the title takes the rest of the top row:
    // 60 - 26 = 34 wide.
    WindowLayout::layoutModule ({ 100, 200, 60, 108 }, title, enable, {});
    EXPECT_EQ (enable.getBounds(), juce::Rectangle<int> (100, 200, 26, 22));
    EXPECT_EQ (title.getBounds(), juce::Rectangle<int> (126, 200, 34, 22));

    // An area smaller than the toggle shrinks it to 20 x 10 and leaves the title zero wide at the
    // right edge, never with a negative width.
    WindowLayout::layoutModule ({ 100, 200, 20, 10 }, title, enable, {});
    EXPECT_EQ (enable.getBounds(), juce::Rectangle<int> (100, 200, 20, 10));
    EXPECT_EQ (title.getBounds(), juce::Rectangle<int> (120, 200, 0, 10));
}

TEST_F (Layout, LayoutModuleGivesEachKnobAnEqualColumn)
{
    juce::Label title, c1, c2;
    juce::ToggleButton enable;
    juce::Slider k1, k2;

    // 101 wide for two knobs: columns of 50, the odd pixel left over.
    WindowLayout::layoutModule ({ 10, 20, 101, 80 }, title, enable, { { &k1, &c1 }, { &k2, &c2 } });
    // Each 44-wide knob is centred in its 50 column: 10 + (50 - 44) / 2 = 13, and 60 + 3 = 63; y
    // 45 is 25 below the area's top.
    EXPECT_EQ (k1.getBounds(), juce::Rectangle<int> (13, 45, 44, 44));
    EXPECT_EQ (k2.getBounds(), juce::Rectangle<int> (63, 45, 44, 44));
    // Captions span their whole column and end at the area's bottom: 92 + 8 = 100 = 20 + 80.
    EXPECT_EQ (c1.getBounds(), juce::Rectangle<int> (10, 92, 50, 8));
    EXPECT_EQ (c2.getBounds(), juce::Rectangle<int> (60, 92, 50, 8));
}

// Places and visibility come from the table alone: every row, control or widget, names
// exactly one child of the canvas, which stands at the row's bounds; every child with an
// ID has a row.
TEST_F (Layout, EveryTableRowIsOneChildAtItsBoundsAndEveryChildHasARow)
{
    // Counting by ID makes a duplicated ID show up as a count of 2; children without an ID are
    // left out.
    std::map<juce::String, int> children;
    for (auto* child : content->getChildren())
        if (child->getComponentID().isNotEmpty())
            ++children[child->getComponentID()];

    // Control rows and widget rows are checked against the same map.
    for (const auto* table : { &ControlTable::rows(), &ControlTable::widgets() })
    {
        for (const auto& row : *table)
        {
            EXPECT_EQ (children[row.id], 1) << row.id;
            // A row must give a non-empty rectangle, so every row places its child somewhere
            // visible.
            EXPECT_FALSE (row.bounds.isEmpty()) << row.id;
            EXPECT_EQ (get (row.id).getBounds(), row.bounds) << row.id;
            children.erase (row.id);
        }
    }

    // Whatever is left is a child whose ID no row names; the message is built only on failure, so
    // begin() is never read on an empty map.
    EXPECT_TRUE (children.empty()) << children.begin()->first << " has no row";
}

TEST_F (Layout, WidgetsTakeTheirTitlesAndTooltipsFromTheirRows)
{
    for (const auto& row : ControlTable::widgets())
    {
        EXPECT_EQ (get (row.id).getTitle(), row.title) << row.id;

        // Only widgets that accept tooltips and whose row gives one are compared; the others need
        // only the title.
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (&get (row.id)); client != nullptr && row.tooltip.isNotEmpty())
        {
            EXPECT_EQ (client->getTooltip(), row.tooltip) << row.id;
        }
    }

    // The volume bar's place is pinned here as well as in its row.
    EXPECT_EQ (get ("volumeBar").getBounds(), juce::Rectangle<int> (874, 490, 28, 10));
    EXPECT_EQ (get ("draw0").getTitle(), "Draw scan 1");
    EXPECT_EQ (get ("scale").getTitle(), "Window size");
}
