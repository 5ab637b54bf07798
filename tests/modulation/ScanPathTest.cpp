/*
 * Tests ScanTables and ScanPathText. buildTable resamples a point path into a fixed table by arc
 * length and returns how many entries it wrote, or 0 for an unusable path. rebuild publishes such
 * a table into a numbered slot, and read interpolates it at a position in 0..1 while reporting
 * whether the reading was consistent. The text form writes points with four decimals and parses
 * them back, skipping malformed pieces. One test runs a writer thread against the reading thread
 * to check that no reading mixes two tables.
 */
#include <gtest/gtest.h>

#include "modulation/ScanPathText.h"
#include "modulation/ScanTables.h"

#include <atomic>
#include <cmath>
#include <thread>

TEST (ScanTables, TwoPointPathGivesEqualSteps)
{
    std::array<ScanPoint, ScanTables::tableSize> table {};
    ASSERT_EQ (ScanTables::buildTable ({ { 0.0f, 0.0f }, { 1.0f, 0.0f } }, table), 96);

    for (int j = 0; j < 96; ++j)
    {
        // Two points 1.0 apart give 95 equal gaps, so entry j sits at x = j / 95: entry 0 at 0 and
        // entry 95 at 1.
        EXPECT_NEAR (table[(size_t) j].x, (float) j / 95.0f, 1e-6f) << j;
        EXPECT_EQ (table[(size_t) j].y, 0.0f);
    }
}

TEST (ScanTables, SpacingFollowsArcLengthAcrossSegments)
{
    // An L-shaped path: 0.6 across, then 0.35 down; a short middle stroke of repeated points
    // (zero-length segments) must not disturb the spacing.
    const std::vector<ScanPoint> path { { 0.1f, 0.1f }, { 0.7f, 0.1f }, { 0.7f, 0.1f }, { 0.7f, 0.45f } };
    std::array<ScanPoint, ScanTables::tableSize> table {};
    // The total length is 0.6 + 0 + 0.35 = 0.95.
    ASSERT_EQ (ScanTables::buildTable (path, table), 96);

    EXPECT_FLOAT_EQ (table.front().x, 0.1f);
    EXPECT_NEAR (table.back().x, 0.7f, 1e-5f);
    EXPECT_NEAR (table.back().y, 0.45f, 1e-5f);

    // Each entry sits j / 95 of the way along the path's length.
    for (int j = 0; j < 96; ++j)
    {
        const auto& p = table[(size_t) j];
        // An entry is on the first leg while y is still 0.1; the corner entry fits either formula,
        // since both give 0.6 there.
        const bool onFirstLeg = std::abs (p.y - 0.1f) < 1e-6f;
        const float along = onFirstLeg ? p.x - 0.1f : 0.6f + (p.y - 0.1f);
        // Each gap should be 0.95 / 95 = 0.01; entry 60, for example, is 0.6 along, at the corner
        // (0.7, 0.1).
        EXPECT_NEAR (along, (float) j * 0.95f / 95.0f, 2e-5f) << j;
        EXPECT_TRUE (onFirstLeg || std::abs (p.x - 0.7f) < 1e-6f) << j;
    }
}

TEST (ScanTables, UnusablePathsGiveNoTable)
{
    std::array<ScanPoint, ScanTables::tableSize> table {};
    EXPECT_EQ (ScanTables::buildTable ({}, table), 0);
    EXPECT_EQ (ScanTables::buildTable ({ { 0.3f, 0.3f } }, table), 0);
    // Three identical points have zero total length, which is treated as unusable, like the empty
    // and the single-point path.
    EXPECT_EQ (ScanTables::buildTable ({ { 0.3f, 0.3f }, { 0.3f, 0.3f }, { 0.3f, 0.3f } }, table), 0);
}

TEST (ScanTables, RebuildPublishesAndClears)
{
    ScanTables tables;
    // A slot that was never rebuilt reports no entries.
    EXPECT_EQ (tables.activeCount (1), 0);

    tables.rebuild (1, { { 0.0f, 0.5f }, { 1.0f, 0.5f } });
    EXPECT_EQ (tables.activeCount (1), 96);
    // Slots are independent: rebuilding slot 1 leaves slot 0 empty.
    EXPECT_EQ (tables.activeCount (0), 0);

    // Position 0.5 on a 96-entry table is position 47.5: halfway between entries 47 and 48.
    const auto reading = tables.read (1, 0.5);
    ASSERT_TRUE (reading.consistent);
    EXPECT_NEAR (reading.dot.x, 0.5f, 1e-6f);
    // y is exact because both neighbouring entries lie at 0.5.
    EXPECT_FLOAT_EQ (reading.dot.y, 0.5f);

    // An empty path clears the slot, after which read reports a count of 0.
    tables.rebuild (1, {});
    EXPECT_EQ (tables.activeCount (1), 0);
    EXPECT_EQ (tables.read (1, 0.5).count, 0);
}

TEST (ScanTables, ReaderNeverSeesATornTable)
{
    // Two vertical paths, one at x = 0.1 and one at x = 0.9. A read mixing entries of both
    // would land in between; rebuilds hammer the tables while the reader reads.
    ScanTables tables;
    const std::vector<ScanPoint> left { { 0.1f, 0.1f }, { 0.1f, 0.9f } };
    const std::vector<ScanPoint> right { { 0.9f, 0.1f }, { 0.9f, 0.9f } };
    tables.rebuild (0, left);

    std::atomic<bool> done { false };
    std::thread writer ([&]
    {
        // The first rebuild, with i = 0, installs the right path over the left one set above, and
        // the rebuilds then alternate.
        for (int i = 0; i < 20000; ++i)
            tables.rebuild (0, (i & 1) ? left : right);
        done = true;
    });

    int reads = 0, torn = 0;
    while (! done)
    {
        // (reads % 97) / 96.0 sweeps the positions 0, 1/96, ..., 1, so every part of the table
        // gets read.
        const auto reading = tables.read (0, (reads % 97) / 96.0);
        ++reads;
        // Only readings that claim consistency and a full table are judged. An x that is neither
        // 0.1 nor 0.9 can only come from interpolating between entries of different paths.
        if (reading.consistent && reading.count == 96)
            if (std::abs (reading.dot.x - 0.1f) > 1e-6f && std::abs (reading.dot.x - 0.9f) > 1e-6f)
                ++torn;
    }
    writer.join();

    EXPECT_GT (reads, 0);
    EXPECT_EQ (torn, 0);
}

TEST (ScanPathText, WritesFourDecimals)
{
    EXPECT_EQ (ScanPathText::toString ({ { 0.1f, 0.2f }, { 0.5f, 0.5f }, { 0.9f, 0.25f } }),
               "0.1000,0.2000;0.5000,0.5000;0.9000,0.2500");
    // 0.123456 rounds to 0.1235, and -0.5 keeps its sign and is padded to four decimals.
    EXPECT_EQ (ScanPathText::toString ({ { 0.123456f, -0.5f } }), "0.1235,-0.5000");
    EXPECT_EQ (ScanPathText::toString ({}), "");
}

TEST (ScanPathText, ReadsWhatItWritesAndSkipsMalformedPieces)
{
    const std::vector<ScanPoint> path { { 0.1f, 0.2f }, { 0.5f, 0.5f }, { -0.25f, 1.5f } };
    // Four decimals hold these values exactly enough for the round trip to compare equal.
    const auto back = ScanPathText::fromString (ScanPathText::toString (path));
    ASSERT_EQ (back.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ (back[i].x, path[i].x);
        EXPECT_FLOAT_EQ (back[i].y, path[i].y);
    }

    struct Case { const char* text; std::vector<ScanPoint> points; };
    // The expected results show the parser's rules. Empty pieces, pieces without a comma and
    // pieces with three values are dropped. "1," keeps x and reads y as 0. Trailing text after a
    // number is ignored. Non-numeric fields read as 0. Exponent notation is accepted.
    const Case cases[] = {
        { "0.2,0.3;;bad;0.4,0.5,0.6;1,", { { 0.2f, 0.3f }, { 1.0f, 0.0f } } },
        { "", {} },
        { ";;;", {} },
        { " 0.5 , 0.25xyz", { { 0.5f, 0.25f } } },
        { "abc,def", { { 0.0f, 0.0f } } },
        { "1e-1,2", { { 0.1f, 2.0f } } },
    };

    for (const auto& c : cases)
    {
        const auto points = ScanPathText::fromString (c.text);
        ASSERT_EQ (points.size(), c.points.size()) << c.text;
        for (size_t i = 0; i < points.size(); ++i)
        {
            EXPECT_FLOAT_EQ (points[i].x, c.points[i].x) << c.text;
            EXPECT_FLOAT_EQ (points[i].y, c.points[i].y) << c.text;
        }
    }
}

// Rounding in the running length must never carry the table past the path's end: a
// long path ending in a short step ends exactly on its last point.
TEST (ScanTables, EndsExactlyOnTheLastPointAfterALongRun)
{
    // The segment lengths are about 5.10, 9, 11091, 11100 and 25.02, so the short last step comes
    // after more than 22000 units of running length.
    const std::vector<ScanPoint> path { { 0.0f, 5.0f }, { 1.0f, 0.0f }, { 10.0f, 0.0f }, { 11101.0f, 0.0f }, { 1.0f, 0.0f }, { 0.0f, 25.0f } };
    std::array<ScanPoint, ScanTables::tableSize> table {};
    ASSERT_EQ (ScanTables::buildTable (path, table), ScanTables::tableSize);

    // The last entry must equal the last point exactly, not just nearly.
    EXPECT_EQ (table.back(), path.back());
    for (const auto& entry : table)
    {
        // An entry that ran past the final point along its segment would have y above 25.
        EXPECT_GE (entry.y, 0.0f);
        EXPECT_LE (entry.y, 25.0f);
    }
}
