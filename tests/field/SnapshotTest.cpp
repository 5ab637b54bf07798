/*
 * Checks the two snapshot slots of ReactionDiffusion and the crossfade between them.
 * captureSnapshot copies both species into a slot's arrays, reusing their storage, and raises that
 * slot's hasSnap flag. clearSnapshot lowers the flag but leaves the data in place. crossfade
 * rewrites the whole field as a blend of slot A and slot B, clamping its amount into 0..1 and
 * treating NaN as 0. When either slot is empty it returns false and leaves the field untouched.
 * installSnapshot fills a slot only from two arrays that are both exactly the grid size. paintRamp
 * makes cells distinct, so a shifted or partial copy fails the byte comparisons.
 */
#include <gtest/gtest.h>

#include "field/ReactionDiffusion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr size_t cells = (size_t) ReactionDiffusion::numCells;

// Compares raw bytes, so values that are equal as floats but differ in bits, such as 0 and -0,
// count as different.
bool bitEqual (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

// A field whose cells all differ, so a copy that is shifted or partial shows.
void paintRamp (ReactionDiffusion& f, float offset)
{
    for (size_t i = 0; i < cells; ++i)
    {
        // Steps of 0.37 and 0.11 folded into 0..1 by fmod give neighbouring cells different
        // values, and the offset makes each ramp differ from the others.
        f.u[i] = std::fmod (offset + (float) i * 0.37f, 1.0f);
        f.v[i] = std::fmod (offset + (float) i * 0.11f, 1.0f);
    }
}

// Slot A from one ramp, slot B from another, then the field painted with a third.
struct TwoSnapshots : ::testing::Test
{
    // Slot A holds the 0.1 ramp and slot B the 0.6 ramp, while the live field holds the 0.3 ramp.
    // That way a blend cannot pass by accident by matching the field.
    TwoSnapshots()
    {
        paintRamp (f, 0.1f);
        f.captureSnapshot (0);
        paintRamp (f, 0.6f);
        f.captureSnapshot (1);
        paintRamp (f, 0.3f);
    }

    ReactionDiffusion f;
};
}

TEST (FieldSnapshots, SlotsStartZeroedAndEmpty)
{
    ReactionDiffusion f;

    for (int s = 0; s < ReactionDiffusion::numSlots; ++s)
    {
        EXPECT_FALSE (f.hasSnap[(size_t) s].load());
        EXPECT_EQ (f.snapU[(size_t) s], std::vector<float> (cells, 0.0f));
        EXPECT_EQ (f.snapV[(size_t) s], std::vector<float> (cells, 0.0f));
    }
}

TEST_F (TwoSnapshots, CaptureCopiesBothSpeciesAndClearKeepsTheArrays)
{
    ReactionDiffusion expectedA;
    paintRamp (expectedA, 0.1f);

    EXPECT_TRUE (f.hasSnap[0].load());
    EXPECT_TRUE (f.hasSnap[1].load());
    EXPECT_TRUE (bitEqual (f.snapU[0], expectedA.u));
    EXPECT_TRUE (bitEqual (f.snapV[0], expectedA.v));

    // Keeping the data pointer shows that a second capture writes into the existing array rather
    // than allocating a new one.
    const float* storage = f.snapU[0].data();
    f.captureSnapshot (0); // overwrites A in place
    EXPECT_TRUE (bitEqual (f.snapU[0], f.u));
    EXPECT_EQ (f.snapU[0].data(), storage);

    f.clearSnapshot (0);
    EXPECT_FALSE (f.hasSnap[0].load());
    // Clearing only lowers the flag, so the captured values are still there afterwards.
    EXPECT_TRUE (bitEqual (f.snapU[0], f.u));
    EXPECT_TRUE (f.hasSnap[1].load());
}

TEST_F (TwoSnapshots, CrossfadeFollowsTheAmount)
{
    const auto a = f.snapU[0], b = f.snapU[1], av = f.snapV[0], bv = f.snapV[1];

    struct Case { float amount, t; };
    // Amounts outside 0..1 clamp to the nearer end, and NaN is treated as 0.
    const Case cases[] = { { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 1.0f, 1.0f }, { 0.25f, 0.25f },
                           { -3.0f, 0.0f }, { 1.2f, 1.0f }, { std::nanf (""), 0.0f } };

    for (const auto& c : cases)
    {
        paintRamp (f, 0.3f);
        ASSERT_TRUE (f.crossfade (c.amount));

        for (size_t i = 0; i < cells; ++i)
        {
            // An exact comparison: the blend must be computed as a + (b - a) * t, since any other
            // arrangement can round differently.
            ASSERT_EQ (f.u[i], a[i] + (b[i] - a[i]) * c.t) << "amount " << c.amount << " cell " << i;
            ASSERT_EQ (f.v[i], av[i] + (bv[i] - av[i]) * c.t) << "amount " << c.amount << " cell " << i;
        }
    }

    // The ends are the snapshots themselves (t = 1 up to float rounding), the middle their mean.
    f.crossfade (0.0f);
    EXPECT_TRUE (bitEqual (f.u, a));
    EXPECT_TRUE (bitEqual (f.v, av));

    f.crossfade (1.0f);
    // Fading to 1 and then to 0.5 lands on the mean of the slots. This shows each crossfade reads
    // the slots rather than the current field.
    f.crossfade (0.5f);
    for (size_t i = 0; i < cells; ++i)
        ASSERT_NEAR (f.v[i], 0.5f * (av[i] + bv[i]), 1e-6f) << i;

    f.crossfade (1.0f);
    for (size_t i = 0; i < cells; ++i)
    {
        // At t = 1, a + (b - a) can round away from b, so only nearness is required.
        ASSERT_NEAR (f.u[i], b[i], 1e-6f) << i;
        ASSERT_NEAR (f.v[i], bv[i], 1e-6f) << i;
    }
}

TEST_F (TwoSnapshots, WithASlotEmptyTheFieldStandsStill)
{
    for (int empty = 0; empty < 2; ++empty)
    {
        // A copy per pass, so emptying slot 0 in the first pass does not affect the second.
        ReactionDiffusion g = f;
        g.clearSnapshot (empty);
        const auto u = g.u, v = g.v;

        EXPECT_FALSE (g.crossfade (0.5f));
        EXPECT_TRUE (bitEqual (g.u, u));
        EXPECT_TRUE (bitEqual (g.v, v));
    }
}

TEST_F (TwoSnapshots, InstallTakesOnlyWholeArraysOfTheGridSize)
{
    const std::vector<float> full (cells, 0.25f);
    const auto before = f.snapU[1];

    struct Case { std::vector<float> u, v; bool installed; };
    const Case cases[] = {
        { full, full, true },
        { full, std::vector<float> (cells - 1, 0.25f), false },  // unequal
        { {}, {}, false },                                        // nothing loaded
        { std::vector<float> (10, 0.5f), std::vector<float> (10, 0.5f), false }, // other size
        { std::vector<float> (cells + 1, 0.5f), std::vector<float> (cells + 1, 0.5f), false },
    };

    for (const auto& c : cases)
    {
        ReactionDiffusion g = f;
        // Slot 1 is emptied first, so a refused install must leave its flag down while its old
        // data stays as it was.
        g.clearSnapshot (1);

        EXPECT_EQ (g.installSnapshot (1, c.u, c.v), c.installed) << c.u.size() << " / " << c.v.size();
        EXPECT_EQ (g.hasSnap[1].load(), c.installed);
        EXPECT_TRUE (bitEqual (g.snapU[1], c.installed ? c.u : before));
        // A refused array is never swapped in, so the slot keeps the grid size whatever was
        // offered.
        EXPECT_EQ (g.snapU[1].size(), cells);
        EXPECT_TRUE (bitEqual (g.snapU[0], f.snapU[0])); // the other slot is never touched
    }
}

TEST_F (TwoSnapshots, CopiesCarryTheFlags)
{
    f.clearSnapshot (0);
    // Copying a ReactionDiffusion carries each slot's flag as well as its arrays.
    const ReactionDiffusion copy = f;
    EXPECT_FALSE (copy.hasSnap[0].load());
    EXPECT_TRUE (copy.hasSnap[1].load());
    EXPECT_TRUE (bitEqual (copy.snapV[1], f.snapV[1]));
}
