#include <gtest/gtest.h>

#include "modulation/ScanPathText.h"
#include "modulation/ScanTables.h"

#include <cmath>

// Paths come from saved states and presets: text that is no usable coordinate must
// never reach the tables the audio thread reads as NaN.

TEST (ScanPathInput, PointsThatAreNotFiniteFloatsAreSkipped)
{
    const auto points = ScanPathText::fromString ("nan,0.5;0.2,0.3;inf,1;0.1,-inf;1e39,0.2;0.4,-NaN;0.4,0.5;7,-2");
    ASSERT_EQ (points.size(), 3u);
    EXPECT_FLOAT_EQ (points[0].x, 0.2f);
    EXPECT_FLOAT_EQ (points[1].y, 0.5f);
    EXPECT_FLOAT_EQ (points[2].x, 7.0f); // outside 0..1 but finite: kept as it comes
    EXPECT_FLOAT_EQ (points[2].y, -2.0f);
}

TEST (ScanPathInput, PathsWhoseLengthOverflowsGiveNoTable)
{
    std::array<ScanPoint, ScanTables::tableSize> table {};

    struct Case { std::vector<ScanPoint> path; int count; };
    const Case cases[] = {
        { { { -3e38f, 0.0f }, { 3e38f, 0.0f } }, 0 },
        { { { 0.0f, 0.0f }, { 0.0f, 1e30f }, { 0.0f, -1e30f } }, 0 },
        { { { 0.0f, 0.0f }, { 1e18f, -1e18f } }, 96 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (ScanTables::buildTable (c.path, table), c.count) << c.path[1].y;

        for (int j = 0; j < c.count; ++j)
            ASSERT_TRUE (std::isfinite (table[(size_t) j].x) && std::isfinite (table[(size_t) j].y)) << j;
    }
}
