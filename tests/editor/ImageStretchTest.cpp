#include <gtest/gtest.h>

#include "editor/ImageStretch.h"

#include <cstdlib>

namespace
{
int largestChannelDifference (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()) });
}
}

TEST (ImageStretch, InterpolatesBetweenPixelCentresAndHoldsTheEdges)
{
    juce::Image source (juce::Image::ARGB, 2, 1, false);
    source.setPixelAt (0, 0, juce::Colours::black);
    source.setPixelAt (1, 0, juce::Colours::white);

    juce::Image wide (juce::Image::ARGB, 4, 3, true);
    ImageStretch::bilinear (source, wide);

    // Destination centres fall at source x = -0.25 (held), 0.25, 0.75 and 1.25 (held).
    const int expected[] = { 0, 64, 191, 255 };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
        {
            EXPECT_NEAR (wide.getPixelAt (x, y).getRed(), expected[x], 1) << x << ", " << y;
            EXPECT_EQ (wide.getPixelAt (x, y).getAlpha(), 255);
        }
}

TEST (ImageStretch, MatchesTheFrameworksOwnResamplingAndKeepsFlatAreasExact)
{
    juce::Random random (3);
    juce::Image source (juce::Image::ARGB, 16, 12, false);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            source.setPixelAt (x, y, x < 8 && y < 6 ? juce::Colour (0xff211c18) : juce::Colour (0xff000000 | (juce::uint32) random.nextInt (0xffffff)));

    for (auto size : { juce::Point<int> { 73, 50 }, juce::Point<int> { 876, 594 }, juce::Point<int> { 9, 7 } })
    {
        juce::Image ours (juce::Image::ARGB, size.x, size.y, true);
        ImageStretch::bilinear (source, ours);

        juce::Image theirs (juce::Image::ARGB, size.x, size.y, true);
        {
            juce::Graphics g (theirs);
            g.drawImageTransformed (source, juce::AffineTransform::scale ((float) size.x / 16.0f, (float) size.y / 12.0f));
        }

        int worst = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                worst = std::max (worst, largestChannelDifference (ours.getPixelAt (x, y), theirs.getPixelAt (x, y)));

        EXPECT_LE (worst, 3) << size.toString();

        // Well inside the flat quarter every pixel is the source colour, bit for bit.
        const int x = size.x / 8, y = size.y / 8;
        EXPECT_EQ (ours.getPixelAt (x, y), juce::Colour (0xff211c18)) << size.toString();
    }
}

TEST (ImageStretch, LeavesTheDestinationAloneWhenEitherImageIsUnusable)
{
    juce::Image destination (juce::Image::ARGB, 4, 4, true);
    destination.clear (destination.getBounds(), juce::Colours::red);

    ImageStretch::bilinear (juce::Image(), destination);
    ImageStretch::bilinear (juce::Image (juce::Image::RGB, 2, 2, true), destination);
    EXPECT_EQ (destination.getPixelAt (2, 2), juce::Colours::red);

    juce::Image none;
    ImageStretch::bilinear (juce::Image (juce::Image::ARGB, 2, 2, true), none);
    EXPECT_FALSE (none.isValid());
}
