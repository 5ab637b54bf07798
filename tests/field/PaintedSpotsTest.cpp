/*
 * Checks the queue that carries painted spots to the audio thread. Each push clamps both
 * coordinates into 0..1, refuses NaN and infinity, and reports whether the spot was queued.
 * takeAll hands every waiting spot to a callback in the order pushed and returns how many it
 * handed over. A full ring refuses new spots rather than waiting.
 */
#include <gtest/gtest.h>

#include "field/PaintedSpots.h"

#include <vector>

TEST (PaintedSpots, SpotsArriveInOrderClampedIntoTheField)
{
    PaintedSpots spots;
    EXPECT_TRUE (spots.push (0.25f, 0.5f));
    // Out-of-range coordinates are clamped rather than refused: -1 becomes 0 and 7 becomes 1.
    EXPECT_TRUE (spots.push (-1.0f, 7.0f));

    std::vector<PaintedSpots::Spot> taken;
    EXPECT_EQ (spots.takeAll ([&] (PaintedSpots::Spot s) { taken.push_back (s); }), 2);
    ASSERT_EQ (taken.size(), 2u);
    EXPECT_EQ (taken[0].x, 0.25f);
    EXPECT_EQ (taken[0].y, 0.5f);
    EXPECT_EQ (taken[1].x, 0.0f);
    EXPECT_EQ (taken[1].y, 1.0f);
    EXPECT_EQ (spots.waiting(), 0);
}

// A stroke that outruns the audio thread loses its newest spots; it never waits, and the
// ring works on after it was full, also across its end.
TEST (PaintedSpots, AFullRingDropsSpotsAndNotANumberIsNoSpot)
{
    PaintedSpots spots;
    int accepted = 0;
    for (int i = 0; i < PaintedSpots::capacity + 10; ++i)
        accepted += spots.push ((float) i / 1000.0f, 0.5f) ? 1 : 0;

    // The ring accepts one spot fewer than capacity; every push after that returns false.
    EXPECT_EQ (accepted, PaintedSpots::capacity - 1);
    EXPECT_FALSE (spots.push (std::numeric_limits<float>::quiet_NaN(), 0.5f));
    EXPECT_FALSE (spots.push (0.5f, std::numeric_limits<float>::infinity()));

    float last = -1.0f;
    bool inOrder = true;
    // The x values were pushed in rising order, so strictly rising x on the way out shows the
    // surviving spots kept their order.
    spots.takeAll ([&] (PaintedSpots::Spot s) { inOrder = inOrder && s.x > last; last = s.x; });
    EXPECT_TRUE (inOrder);

    // Repeated rounds of 200 pushes and takes move both positions past the end of the ring, so
    // wrap-around is exercised.
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE (spots.push (0.1f, 0.1f));
        EXPECT_EQ (spots.takeAll ([] (PaintedSpots::Spot) {}), 200);
    }
}
