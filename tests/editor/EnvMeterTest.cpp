#include <gtest/gtest.h>

#include "editor/EnvMeter.h"
#include "editor/Theme.h"
#include "processor/PluginProcessor.h"

#include <cmath>
#include <limits>

namespace
{
// The meter painted with its origin at (20, 13) of a larger transparent image, with no
// clip, so any paint outside its own bounds would show.
juce::Image paintAt (EnvMeter& meter, juce::Rectangle<int> area)
{
    juce::Image image (juce::Image::ARGB, 160, 40, true);
    juce::Graphics g (image);
    g.setOrigin (area.getPosition());
    meter.paint (g);
    return image;
}

int barPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    const int row = area.getCentreY();
    int count = 0;
    for (int x = area.getX(); x < area.getRight(); ++x)
        count += image.getPixelAt (x, row) == Theme::accentRose ? 1 : 0;
    return count;
}
}

TEST (EnvMeter, LevelFillsTheTroughAndNeverDrawsOutside)
{
    TendraAudioProcessor p;
    EnvMeter meter (p);
    const juce::Rectangle<int> area (20, 13, 120, 14);
    meter.setSize (area.getWidth(), area.getHeight());

    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float level; int filled; };

    // The bar runs from x = 1 to 1 + 118 * level; whole pixels 1..118 at most.
    for (auto c : { Case { -1.0f, 0 }, Case { 0.0f, 0 }, Case { 0.5f, 59 }, Case { 1.0f, 118 },
                    Case { 5.0f, 118 }, Case { inf, 118 }, Case { -inf, 0 }, Case { std::nanf (""), 0 } })
    {
        p.envLevelShared = c.level;
        const auto image = paintAt (meter, area);

        EXPECT_NEAR (barPixels (image, area), c.filled, 1) << c.level;

        // The trough's ends on that row: the outline, never the bar.
        EXPECT_NE (image.getPixelAt (area.getX(), area.getCentreY()), Theme::accentRose) << c.level;
        EXPECT_NE (image.getPixelAt (area.getRight() - 1, area.getCentreY()), Theme::accentRose) << c.level;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (! area.contains (x, y))
                {
                    ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << c.level << " at " << x << ", " << y;
                }
    }
}
