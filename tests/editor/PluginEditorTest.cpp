/*
 * Tests the plugin editor window: its opening size, its resize limits at a fixed 920 : 600 aspect,
 * the content scaled as one transformed component, the tooltip window and icon, pixels of the
 * rendered backdrop, the window scale remembered in the user settings file, the size menu and
 * placement back on the screen. Each test builds its own processor and editor through Editor.
 * Tests share state only through the settings file, which the scale test deletes before and after
 * it runs. The helpers turn layout into checks on bounds, transforms and pixel colours.
 */
#include <gtest/gtest.h>

#include "editor/Backdrop.h"
#include "editor/PluginEditor.h"
#include "editor/Theme.h"
#include "processor/PluginProcessor.h"
#include "state/UserSettings.h"
#include "support/Artefacts.h"

#include <cmath>

namespace
{
// About 1.5333. Both the constrainer check and the heights derived from widths use it.
constexpr double aspect = 920.0 / 600.0;

// The processor is declared first, so it is built before the editor that takes it by reference and
// destroyed after it.
struct Editor
{
    TendraAudioProcessor processor;
    TendraAudioProcessorEditor editor { processor };
};

// The content always lays out at 920 x 600 logical pixels and the editor scales it by width / 920.
// The aspect tolerance of 1.5 / height allows for heights rounded to whole pixels.
void checkScaleAndAspect (TendraAudioProcessorEditor& e, const juce::String& where)
{
    auto& content = e.getContent();
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 920, 600)) << where;
    const float scale = (float) e.getWidth() / 920.0f;
    EXPECT_TRUE (content.getTransform() == juce::AffineTransform::scale (scale)) << where;
    EXPECT_NEAR ((double) e.getWidth() / e.getHeight(), aspect, 1.5 / e.getHeight()) << where;
}

// Compares only red, green and blue, each within the tolerance. Alpha is ignored.
bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

::testing::AssertionResult hasColour (const juce::Image& image, float scale, int x, int y, juce::Colour expected, int tolerance)
{
    // The pixel at the centre of logical pixel (x, y).
    const auto actual = image.getPixelAt ((int) ((x + 0.5f) * scale), (int) ((y + 0.5f) * scale));
    // Sampling the centre of a logical pixel means that at scale 1.5 logical (200, 8) reads image
    // pixel (300, 12).
    if (near (actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") x " << scale << ": " << actual.toDisplayString (false)
                                         << ", expected " << expected.toDisplayString (false);
}

// The area is in image pixels, not logical ones, so callers scale it first. Its right and bottom
// edges are exclusive.
int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += near (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
    return n;
}

}

// The limits 690 x 450 and 1840 x 1200 are 0.75 and 2 times the opening size.
TEST (EditorWindow, OpensAt920x600AndIsResizableByHostAndCorner)
{
    Editor e;
    EXPECT_EQ (e.editor.getWidth(), 920);
    EXPECT_EQ (e.editor.getHeight(), 600);
    EXPECT_TRUE (e.editor.isResizable());
    EXPECT_TRUE (e.editor.resizableCorner != nullptr);

    auto* constrainer = e.editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 690);
    EXPECT_EQ (constrainer->getMinimumHeight(), 450);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1840);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1200);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), aspect);
    checkScaleAndAspect (e.editor, "at opening");
}

// Requests as a host or the corner makes them: too big, too small, and of another
// shape. The constrainer keeps every result within the limits at 920 : 600, and the
// content follows at scale width / 920.
TEST (EditorWindow, ResizeRequestsAreLimitedAndCorrectedToTheAspectRatio)
{
    struct Request
    {
        int w, h;
        int expectedW; // 0: any width the aspect allows
    };

    // 2500 x 1800 is clamped to the maximum width of 1840 and 100 x 80 to the minimum of 690.
    // Requests already at a limit or at the aspect, such as 1380 x 900, stay. Requests of another
    // shape may be corrected on either side, so only their limits and aspect are checked.
    const Request requests[] { { 2500, 1800, 1840 }, { 100, 80, 690 }, { 1840, 1200, 1840 }, { 690, 450, 690 },
                               { 1380, 900, 1380 }, { 1000, 600, 0 }, { 920, 700, 0 }, { 1200, 300, 0 }, { 700, 1199, 0 } };

    for (const auto& r : requests)
    {
        Editor e;
        // Goes through the constrainer, as a host or corner request does.
        e.editor.setBoundsConstrained ({ 0, 0, r.w, r.h });
        const auto where = juce::String (r.w) + " x " + juce::String (r.h) + " gave "
                         + juce::String (e.editor.getWidth()) + " x " + juce::String (e.editor.getHeight());

        EXPECT_GE (e.editor.getWidth(), 690) << where;
        EXPECT_LE (e.editor.getWidth(), 1840) << where;
        EXPECT_GE (e.editor.getHeight(), 450) << where;
        EXPECT_LE (e.editor.getHeight(), 1200) << where;
        if (r.expectedW != 0)
        {
            EXPECT_EQ (e.editor.getWidth(), r.expectedW) << where;
        }
        checkScaleAndAspect (e.editor, where);
    }
}

TEST (EditorWindow, TheContentIsScaledAsAWholeAtTheLimits)
{
    Editor e;
    // Each width gives scale width / 920. The height comes from lround (width / aspect), for
    // example 690 / 1.5333 = 450.
    const std::pair<int, float> sizes[] { { 690, 0.75f }, { 1380, 1.5f }, { 1840, 2.0f }, { 920, 1.0f } };

    for (const auto& [width, scale] : sizes)
    {
        e.editor.setSize (width, (int) std::lround (width / aspect));
        EXPECT_TRUE (e.editor.getContent().getTransform() == juce::AffineTransform::scale (scale)) << width;
        // The field view keeps the same logical bounds at every size, so only the transform
        // changes.
        EXPECT_EQ (e.editor.getContent().findChildWithID ("fieldView")->getBounds(), juce::Rectangle<int> (16, 68, 584, 396));
    }
}

// Without a tooltip window nothing would ever show the controls' tooltips.
TEST (EditorWindow, OwnsATooltipWindowAboveTheContent)
{
    Editor e;
    juce::TooltipWindow* tips = nullptr;
    int tipsIndex = -1, contentIndex = -1;

    // A later child paints above an earlier one, so the tooltip window counts as above the content
    // if it is always on top or comes after it.
    for (int i = 0; i < e.editor.getNumChildComponents(); ++i)
    {
        auto* c = e.editor.getChildComponent (i);
        if (auto* t = dynamic_cast<juce::TooltipWindow*> (c))
            tips = t, tipsIndex = i;
        if (c == &e.editor.getContent())
            contentIndex = i;
    }

    ASSERT_NE (tips, nullptr);
    EXPECT_TRUE (tips->isAlwaysOnTop() || tipsIndex > contentIndex);
}

TEST (EditorWindow, TheIconIsLoaded)
{
    Editor e;
    const auto& logo = e.editor.getContent().getLogo();
    ASSERT_TRUE (logo.isValid());
    EXPECT_GT (logo.getWidth(), 0);
    EXPECT_GT (logo.getHeight(), 0);
}

// The whole window rendered at scale 1 and 1.5 (kept as build artefacts), with pixels
// that show the backdrop's layout: header band, hairlines, icon, emblem, wordmark
// letters in their boxes and colours, version text, bottom band.
TEST (EditorWindow, RendersTheBackdropAtScales1And1_5)
{
    // Colours composed the way the backdrop paints them: the part-transparent border over the
    // header surface, and the band of half-alpha surface over the background with the border over
    // that.
    const auto hairlineOnHeader = Theme::surface.overlaidWith (Theme::border.withAlpha ((juce::uint8) 0x99));
    const auto band = Theme::background.overlaidWith (Theme::surface.withAlpha ((juce::uint8) 0x80));
    const auto hairlineOnBand = band.overlaidWith (Theme::border.withAlpha ((juce::uint8) 0x99));

    for (const float scale : { 1.0f, 1.5f })
    {
        Editor e;
        e.editor.setSize ((int) (920 * scale), (int) (600 * scale));
        // Rendered at scale 1.0, so the image has exactly the editor's pixel size, which the next
        // line checks.
        const auto image = e.editor.createComponentSnapshot (e.editor.getLocalBounds(), true, 1.0f);
        ASSERT_EQ (image.getWidth(), (int) (920 * scale));
        keepArtefact (image, "editor-" + juce::String (scale, 1) + ".png");

        // At 1.5 the tolerance is looser, 2 instead of 1.
        const int flat = scale == 1.0f ? 1 : 2;
        EXPECT_TRUE (hasColour (image, scale, 200, 8, Theme::surface, flat));
        EXPECT_TRUE (hasColour (image, scale, 300, 45, Theme::surface, flat));
        EXPECT_TRUE (hasColour (image, scale, 608, 300, Theme::background, flat)); // between field view and pages
        EXPECT_TRUE (hasColour (image, scale, 8, 540, band, flat));
        EXPECT_TRUE (hasColour (image, scale, 600, 597, band, flat)); // under the strip
        EXPECT_TRUE (hasColour (image, scale, 32, 28, Theme::canvasDark, 8)); // the icon's dark tile, fully opaque
        EXPECT_TRUE (hasColour (image, scale, 364, 36, Theme::accentRose, flat)); // the emblem's pot on its centre line

        // At 1.5 a one-pixel hairline no longer falls on a whole pixel, so its blended colour is
        // not fixed. It is checked only at scale 1.
        if (scale == 1.0f)
        {
            EXPECT_TRUE (hasColour (image, scale, 200, 55, hairlineOnHeader, 1));
            EXPECT_TRUE (hasColour (image, scale, 8, 476, hairlineOnBand, 1));
        }

        // Maps a logical rectangle to the smallest image rectangle that holds it. At 1.5, { 56,
        // 16, 80, 24 } becomes { 84, 24, 120, 36 }.
        auto scaled = [scale] (juce::Rectangle<int> r) { return (r.toFloat() * scale).getSmallestIntegerContainer(); };
        // Grows with area: 30 pixels at scale 1, and 67 at 1.5 (30 * 2.25 = 67.5, truncated).
        const int enough = (int) (30 * scale * scale);

        EXPECT_GT (countNear (image, scaled ({ 56, 16, 80, 24 }), Theme::textPrimary, 12), enough); // "Ostrand"
        EXPECT_GT (countNear (image, scaled ({ 876, 20, 40, 16 }), Theme::textSecondary, 12), (int) (8 * scale * scale)); // "v1.3"

        for (int k = 0; k < 6; ++k)
        {
            const auto box = scaled (Backdrop::letterBox (920, k));
            const auto own = Backdrop::letterColour (k);
            // Letter k starts at logical x 382 + 26k. At 1.5, letter 5 starts at 512 * 1.5 = 768.
            EXPECT_EQ (box.getX(), (int) ((382 + 26 * k) * scale));
            EXPECT_GT (countNear (image, box, own, 10), enough) << "letter " << k << " at " << scale;

            for (int j = 0; j < 6; ++j)
                if (Backdrop::letterColour (j) != own)
                {
                    // The box is trimmed by 3 logical pixels on each side, so only the letter's
                    // interior is tested. No pixel there may match another letter's colour.
                    EXPECT_EQ (countNear (image, box.reduced ((int) (3 * scale), 0), Backdrop::letterColour (j), 10), 0)
                        << "letter " << k << " shows the colour of letter " << j << " at " << scale;
                }
        }
    }
}

// The scale picked from the size menu is remembered in the user's settings file, and
// every window opens at it; a missing file means 100 %, and a damaged or foreign one
// means 100 % too, is reported when a size is chosen, and is never written over.
TEST (EditorWindow, TheChosenScaleIsRememberedForEveryWindow)
{
    // The real settings file is removed first, so the first window starts from a missing file at
    // 100 %.
    const auto settings = UserSettings::file();
    settings.deleteFile();

    {
        Editor e;
        EXPECT_EQ (e.editor.getWidth(), 920);
        EXPECT_EQ (e.editor.getContent().findChildWithID ("scale")->getTitle(), "Window size");
        // A scale of 2.0 gives 1840 x 1200 with no problem reported, and the size button reads
        // 200%.
        e.editor.chooseScale (2.0);
        EXPECT_EQ (e.editor.getWidth(), 1840);
        EXPECT_EQ (e.editor.getHeight(), 1200);
        EXPECT_EQ (e.editor.getSettingsProblem(), "");
        checkScaleAndAspect (e.editor, "at 200 %");
        EXPECT_EQ (dynamic_cast<juce::Button*> (e.editor.getContent().findChildWithID ("scale"))->getButtonText(), "200%");
    }

    EXPECT_TRUE (settings.existsAsFile());
    // Saving leaves no *.part file beside the settings.
    EXPECT_EQ (settings.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.part").size(), 0);

    {
        Editor again;
        EXPECT_EQ (again.editor.getWidth(), 1840);
        // The scale chosen here is what the third window opens at: 920 * 1.25 = 1150 and 600 *
        // 1.25 = 750.
        again.editor.chooseScale (1.25);
    }
    {
        Editor third;
        EXPECT_EQ (third.editor.getWidth(), 1150);
        EXPECT_EQ (third.editor.getHeight(), 750);
    }

    // Three kinds of bad file: a truncated root element, a root of another name, and a string that
    // is not XML.
    for (const char* damaged : { "<TendraSett", "<SomethingElse scale=\"2\"/>", "\x01\x02 not xml" })
    {
        ASSERT_TRUE (settings.replaceWithText (damaged));
        Editor e;
        EXPECT_EQ (e.editor.getWidth(), 920) << damaged;
        e.editor.chooseScale (1.5);
        EXPECT_EQ (e.editor.getWidth(), 1380) << damaged; // the window still changes
        EXPECT_TRUE (e.editor.getSettingsProblem().contains (settings.getFullPathName())) << damaged;
        // The bad file is left exactly as it was.
        EXPECT_EQ (settings.loadFileAsString(), juce::String (damaged));
    }

    settings.deleteFile();
}

TEST (EditorWindow, TheSizeMenuOffersSixScalesAndTicksTheNearest)
{
    // The tick goes to the closest item. 1.1 is 0.1 from 100 and 0.15 from 125, so 100 is ticked;
    // 1.13 is 0.12 from 125 and 0.13 from 100, so 125 is ticked.
    for (auto [scale, nearest] : { std::pair { 1.1, 100 }, std::pair { 1.9, 200 }, std::pair { 0.75, 75 }, std::pair { 1.13, 125 } })
    {
        const auto menu = TendraContent::scaleMenu (scale);
        juce::PopupMenu::MenuItemIterator items (menu);
        std::vector<int> ids;
        std::vector<int> ticked;

        while (items.next())
        {
            ids.push_back (items.getItem().itemID);
            if (items.getItem().isTicked)
                ticked.push_back (items.getItem().itemID);
        }

        // Item IDs are the scales as percentages.
        EXPECT_EQ (ids, (std::vector<int> { 75, 100, 125, 150, 175, 200 }));
        EXPECT_EQ (ticked, (std::vector<int> { nearest })) << scale;
    }
}

// The standalone's window grows right and down when a larger size is chosen; it is then
// moved, never resized, back onto the screen, its title bar always on it.
TEST (EditorWindow, AWindowIsMovedBackOntoTheScreenNeverResized)
{
    // The screen's usable area starts at y 24 and ends at 1080.
    const juce::Rectangle<int> screen (0, 24, 1920, 1056); // a panel at the top

    struct Case
    {
        const char* what;
        juce::Rectangle<int> window, expected;
    };

    // Past the right, x becomes 1920 - 1150 = 770. Past the bottom, y becomes 1080 - 790 = 290. A
    // window taller or wider than the screen is pinned to the screen's top-left, so its title bar
    // stays visible.
    const Case cases[] {
        { "inside", { 100, 100, 920, 640 }, { 100, 100, 920, 640 } },
        { "grown past the right and the bottom", { 1200, 400, 1840, 1240 }, { 80, 24, 1840, 1240 } },
        { "grown past the right", { 1500, 100, 1150, 790 }, { 770, 100, 1150, 790 } },
        { "grown past the bottom", { 100, 600, 1150, 790 }, { 100, 290, 1150, 790 } },
        { "above and left of the screen", { -50, 0, 920, 640 }, { 0, 24, 920, 640 } },
        { "larger than the screen", { 300, 300, 2000, 1300 }, { 0, 24, 2000, 1300 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (TendraAudioProcessorEditor::keptOnScreen (c.window, screen), c.expected) << c.what;
}
