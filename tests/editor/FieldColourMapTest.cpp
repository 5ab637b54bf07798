#include <gtest/gtest.h>

#include "editor/FieldColourMap.h"
#include "editor/Theme.h"

#include <cmath>
#include <limits>
#include <vector>

TEST (FieldColourMap, EndPointsAreExactlyTheThemeColours)
{
    const float inf = std::numeric_limits<float>::infinity();

    for (float x : { -inf, -1.0f, -1e-7f, 0.0f, std::nanf ("") })
        EXPECT_EQ (FieldColourMap::colourFor (x), Theme::canvasDark) << x;

    for (float x : { 0.45f, 0.4500001f, 0.6f, 1.0f, 1e6f, inf })
        EXPECT_EQ (FieldColourMap::colourFor (x), Theme::fieldCream) << x;

    EXPECT_NE (FieldColourMap::colourFor (0.449f), Theme::fieldCream);
    EXPECT_NE (FieldColourMap::colourFor (0.01f), Theme::canvasDark);
}

TEST (FieldColourMap, RisesSmoothlyThroughRoseAndMustard)
{
    // Red grows at every stop (0x21, 0xa1, 0xd4, 0xf3), so it never falls and never
    // jumps, also across the two breaks; rose and mustard are passed on the way.
    int lastRed = -1;
    bool nearRose = false, nearMustard = false;

    for (int i = 0; i <= 900; ++i)
    {
        const auto c = FieldColourMap::colourFor ((float) i * 0.0005f);
        const int red = c.getRed();

        if (lastRed >= 0)
        {
            EXPECT_GE (red, lastRed) << i;
            EXPECT_LE (red - lastRed, 3) << i;
        }

        lastRed = red;
        nearRose = nearRose || (std::abs (red - 0xa1) <= 1 && std::abs (c.getGreen() - 0x48) <= 1 && std::abs (c.getBlue() - 0x48) <= 1);
        nearMustard = nearMustard || (std::abs (red - 0xd4) <= 1 && std::abs (c.getGreen() - 0xa0) <= 1 && std::abs (c.getBlue() - 0x4b) <= 1);
        EXPECT_TRUE (c.isOpaque());
    }

    EXPECT_TRUE (nearRose);
    EXPECT_TRUE (nearMustard);
}

TEST (FieldColourMap, FillsOnePixelPerCellRowMajor)
{
    const int w = 5, h = 3;
    std::vector<float> cells ((size_t) (w * h), 0.0f);
    cells[(size_t) (2 * w + 4)] = 1.0f; // column 4, row 2

    juce::Image image;
    ASSERT_TRUE (FieldColourMap::fillImage (image, cells.data(), cells.size(), w, h));
    EXPECT_EQ (image.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, w, h));
    EXPECT_EQ (image.getPixelAt (4, 2), Theme::fieldCream);
    EXPECT_EQ (image.getPixelAt (4, 1), Theme::canvasDark); // the row above
    EXPECT_EQ (image.getPixelAt (0, 0), Theme::canvasDark);

    // Same size: written in place. A bad size or a short array: left alone.
    const auto* pixels = image.getPixelData();
    cells[0] = 1.0f;
    ASSERT_TRUE (FieldColourMap::fillImage (image, cells.data(), cells.size(), w, h));
    EXPECT_EQ (image.getPixelData(), pixels);
    EXPECT_EQ (image.getPixelAt (0, 0), Theme::fieldCream);

    cells[0] = 0.0f;
    EXPECT_FALSE (FieldColourMap::fillImage (image, cells.data(), cells.size() - 1, w, h));
    EXPECT_FALSE (FieldColourMap::fillImage (image, cells.data(), cells.size(), 0, h));
    EXPECT_FALSE (FieldColourMap::fillImage (image, cells.data(), cells.size(), w, -1));
    EXPECT_FALSE (FieldColourMap::fillImage (image, nullptr, 100, w, h));
    EXPECT_EQ (image.getPixelData(), pixels);
    EXPECT_EQ (image.getPixelAt (0, 0), Theme::fieldCream);

    // Another size: a new image.
    ASSERT_TRUE (FieldColourMap::fillImage (image, cells.data(), cells.size(), 3, 5));
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 3, 5));
    EXPECT_EQ (image.getPixelAt (2, 4), Theme::fieldCream); // cell 14 is column 2, row 4 of a 3-wide grid
}

// The colours are looked up, not computed per cell: every value must still get exactly
// the colour the three gradients give it, including around the breaks and the steps.
TEST (FieldColourMap, EveryValueGetsExactlyItsGradientsColour)
{
    auto direct = [] (float value)
    {
        const float t = value > 0.0f ? juce::jmin (1.0f, value / 0.45f) : 0.0f;

        if (t < 0.45f)
            return Theme::canvasDark.interpolatedWith (Theme::accentRose, t / 0.45f);

        if (t < 0.75f)
            return Theme::accentRose.interpolatedWith (Theme::accentMustard, (t - 0.45f) / 0.3f);

        return Theme::accentMustard.interpolatedWith (Theme::fieldCream, (t - 0.75f) * 4.0f);
    };

    std::vector<float> values { -1.0f, 0.0f, 1e-30f, std::nanf (""), 0.45f, 1.0f, 2.0f };

    for (int i = 0; i <= 200000; ++i)
        values.push_back ((float) i * 2.5e-6f);

    // Every float near the breaks (t = 0.45 and 0.75) and the ends.
    for (float anchor : { 0.45f * 0.45f, 0.45f * 0.75f, 0.45f, 0.0f })
    {
        float below = anchor, above = anchor;
        for (int k = 0; k < 300; ++k)
        {
            below = std::nextafter (below, -1.0f);
            above = std::nextafter (above, 2.0f);
            values.push_back (below);
            values.push_back (above);
        }
    }

    int checked = 0;
    for (float value : values)
    {
        ASSERT_EQ (FieldColourMap::colourFor (value), direct (value)) << value;
        ++checked;
    }

    // The image gets the same colours as pixels.
    juce::Image image;
    ASSERT_TRUE (FieldColourMap::fillImage (image, values.data(), values.size(), (int) values.size(), 1));
    for (int x = 0; x < (int) values.size(); x += 97)
        EXPECT_EQ (image.getPixelAt (x, 0), direct (values[(size_t) x])) << values[(size_t) x];

    EXPECT_GT (checked, 200000);
}
