/*
 * Tests ImageStretch::bilinear against three references: hand-worked values for a two-pixel
 * gradient, the framework's own transformed drawing within a small tolerance, and a plain
 * per-pixel restatement of the fixed-point blend, which must match exactly. It also checks that an
 * invalid or RGB source, or an invalid destination, leaves the destination unchanged. Each test
 * fills a source with setPixelAt, stretches it into a cleared destination and reads pixels back
 * with getPixelAt.
 */
#include <gtest/gtest.h>

#include "editor/ImageStretch.h"

#include <cstdlib>

namespace
{
// One number bounding how far two colours differ: (10,20,30,255) against (12,17,30,255) gives 3.
int largestChannelDifference (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()) });
}
}

TEST (ImageStretch, InterpolatesBetweenPixelCentresAndHoldsTheEdges)
{
    // Both pixels are set, so the uncleared contents never reach the result.
    juce::Image source (juce::Image::ARGB, 2, 1, false);
    source.setPixelAt (0, 0, juce::Colours::black);
    source.setPixelAt (1, 0, juce::Colours::white);

    // Three rows from a one-row source check that the vertical stretch repeats that row.
    juce::Image wide (juce::Image::ARGB, 4, 3, true);
    ImageStretch::bilinear (source, wide);

    // Destination centres fall at source x = -0.25 (held), 0.25, 0.75 and 1.25 (held).
    const int expected[] = { 0, 64, 191, 255 };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // The tolerance of 1 absorbs rounding: at source x 0.25 the weight is 64/256, and (255
            // * 64) >> 8 gives 63 against the 64 listed.
            EXPECT_NEAR (wide.getPixelAt (x, y).getRed(), expected[x], 1) << x << ", " << y;
            // Black and white are both opaque, so every blend of them keeps alpha 255.
            EXPECT_EQ (wide.getPixelAt (x, y).getAlpha(), 255);
        }
}

TEST (ImageStretch, MatchesTheFrameworksOwnResamplingAndKeepsFlatAreasExact)
{
    // The fixed seed gives the same random pixels on every run.
    juce::Random random (3);
    juce::Image source (juce::Image::ARGB, 16, 12, false);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            source.setPixelAt (x, y, x < 8 && y < 6 ? juce::Colour (0xff211c18) : juce::Colour (0xff000000 | (juce::uint32) random.nextInt (0xffffff)));

    // A non-integer enlargement, a large one, and a shrink below the source size.
    for (auto size : { juce::Point<int> { 73, 50 }, juce::Point<int> { 876, 594 }, juce::Point<int> { 9, 7 } })
    {
        juce::Image ours (juce::Image::ARGB, size.x, size.y, true);
        ImageStretch::bilinear (source, ours);

        juce::Image theirs (juce::Image::ARGB, size.x, size.y, true);
        {
            juce::Graphics g (theirs);
            // The scale maps the 16 x 12 source exactly onto the destination, giving the
            // framework's resampling to compare against.
            g.drawImageTransformed (source, juce::AffineTransform::scale ((float) size.x / 16.0f, (float) size.y / 12.0f));
        }

        int worst = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                worst = std::max (worst, largestChannelDifference (ours.getPixelAt (x, y), theirs.getPixelAt (x, y)));

        // The two resamplers round differently, so up to 3 per channel is allowed.
        EXPECT_LE (worst, 3) << size.toString();

        // Well inside the flat quarter every pixel is the source colour, bit for bit.
        const int x = size.x / 8, y = size.y / 8;
        // For 73 x 50, x = 9 maps to source x (9.5 * 16 / 73) - 0.5 ≈ 1.58, and both neighbours
        // lie in the flat quarter; blending equal values gives (a * (256 - w) + a * w) >> 8 = a
        // exactly.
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
    // An invalid destination must stay invalid rather than be allocated.
    ImageStretch::bilinear (juce::Image (juce::Image::ARGB, 2, 2, true), none);
    EXPECT_FALSE (none.isValid());
}

namespace
{
// The stretch written out plainly, one channel of one pixel at a time: the two source
// rows around the destination row blended by its weight, then the two blended pixels
// around the destination column by its weight, each (a * (256 - w) + b * w) >> 8.
juce::Image plainStretch (const juce::Image& source, int width, int height)
{
    struct Tap { int first, second, weight; };
    auto tapFor = [] (int i, int sourceSize, int destinationSize)
    {
        const double ratio = (double) sourceSize / (double) destinationSize;
        // Clamping holds the edges: with 19 source columns stretched to 6, column 0 samples 0.5 *
        // 19 / 6 - 0.5 ≈ 1.08.
        const double position = juce::jlimit (0.0, (double) (sourceSize - 1), ((double) i + 0.5) * ratio - 0.5);
        const int first = (int) position;
        // At the last column the second tap is the first, and the weight runs from 0 to 256.
        return Tap { first, std::min (first + 1, sourceSize - 1), juce::roundToInt ((position - first) * 256.0) };
    };
    auto mixChannel = [] (int a, int b, int w) { return (a * (256 - w) + b * w) >> 8; };
    auto mixPixel = [&] (juce::Colour a, juce::Colour b, int w)
    {
        return juce::Colour ((juce::uint8) mixChannel (a.getRed(), b.getRed(), w), (juce::uint8) mixChannel (a.getGreen(), b.getGreen(), w),
                             (juce::uint8) mixChannel (a.getBlue(), b.getBlue(), w), (juce::uint8) mixChannel (a.getAlpha(), b.getAlpha(), w));
    };

    juce::Image result (juce::Image::ARGB, width, height, true);
    for (int y = 0; y < height; ++y)
    {
        const auto row = tapFor (y, source.getHeight(), height);
        for (int x = 0; x < width; ++x)
        {
            const auto column = tapFor (x, source.getWidth(), width);
            // Rows are blended before columns, since the intermediate >> 8 makes the order change
            // the exact result.
            const auto left = mixPixel (source.getPixelAt (column.first, row.first), source.getPixelAt (column.first, row.second), row.weight);
            const auto right = mixPixel (source.getPixelAt (column.second, row.first), source.getPixelAt (column.second, row.second), row.weight);
            result.setPixelAt (x, y, mixPixel (left, right, column.weight));
        }
    }
    return result;
}
}

// The stretch works four pixels at a time and may write RGB: every pixel must still be
// the plain computation's, for sizes whose rows end inside a group of four too.
TEST (ImageStretch, EveryPixelIsThePlainComputationsInArgbAndRgb)
{
    juce::Random random (11);
    juce::Image source (juce::Image::ARGB, 19, 13, false);
    for (int y = 0; y < source.getHeight(); ++y)
        for (int x = 0; x < source.getWidth(); ++x)
            source.setPixelAt (x, y, juce::Colour (0xff000000 | (juce::uint32) random.nextInt (0x1000000)));

    // Widths 73, 19, 6, 1 and 759 end inside a group of four; 584 does not.
    for (auto size : { juce::Point<int> { 584, 396 }, juce::Point<int> { 73, 50 }, juce::Point<int> { 19, 13 },
                       juce::Point<int> { 6, 5 }, juce::Point<int> { 1, 1 }, juce::Point<int> { 759, 515 } })
    {
        const auto expected = plainStretch (source, size.x, size.y);

        for (auto format : { juce::Image::ARGB, juce::Image::RGB })
        {
            // An RGB image reads back with alpha 255, which matches the opaque source.
            juce::Image ours (format, size.x, size.y, true);
            ImageStretch::bilinear (source, ours);

            int wrong = 0;
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x)
                    wrong += ours.getPixelAt (x, y) == expected.getPixelAt (x, y) ? 0 : 1;

            // Counting mismatches reports one failure per size and format, not one per pixel.
            EXPECT_EQ (wrong, 0) << size.toString() << (format == juce::Image::RGB ? " RGB" : " ARGB");
        }
    }
}
