#include <gtest/gtest.h>

#include "field/FieldSweep.h"
#include "field/ReactionDiffusion.h"
#include "support/ReferenceSweep.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>
#include <random>
#include <set>

namespace
{
constexpr int W = ReactionDiffusion::width;
constexpr int H = ReactionDiffusion::height;

float vAt (const ReactionDiffusion& f, int col, int row)
{
    return f.v[(size_t) (row * W + col)];
}

bool bitEqual (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

// Rates from every named pattern region plus the range corners, so the comparison
// covers growing, dying and saturated fields.
struct Rates { float feed, kill; };
const Rates rateCases[] = { { 0.0545f, 0.062f }, { 0.0367f, 0.0649f }, { 0.058f, 0.065f }, { 0.039f, 0.058f },
                            { 0.025f, 0.06f },  { 0.014f, 0.045f },   { 0.01f, 0.07f },   { 0.09f, 0.045f } };
}

TEST (ReactionDiffusion, FastSweepMatchesPlainRuleBitForBit)
{
    juce::ScopedNoDenormals noDenormals;

    for (const auto& rates : rateCases)
    {
        ReactionDiffusion fast, plain;
        fast.seed (7);
        plain.seed (7);
        fast.feed = plain.feed = rates.feed;
        fast.kill = plain.kill = rates.kill;

        for (int i = 0; i < 600; ++i)
        {
            fast.step();
            referenceStep (plain);
        }

        EXPECT_TRUE (bitEqual (fast.u, plain.u)) << "feed " << rates.feed << " kill " << rates.kill;
        EXPECT_TRUE (bitEqual (fast.v, plain.v)) << "feed " << rates.feed << " kill " << rates.kill;
    }
}

// The sweep is compiled once per instruction set and the CPU picks one at start-up;
// every variant this machine can run must give the plain rule's bits, not only the one
// step() happens to use here.
TEST (ReactionDiffusion, EveryInstructionSetVariantMatchesPlainRuleBitForBit)
{
    juce::ScopedNoDenormals noDenormals;
    int variantsRun = 0;

    for (const auto& variant : FieldSweep::variants())
    {
        if (! variant.supported)
            continue;

        ++variantsRun;

        for (const auto& rates : rateCases)
        {
            ReactionDiffusion fast, plain;
            fast.seed (11);
            plain.seed (11);
            fast.feed = plain.feed = rates.feed;
            fast.kill = plain.kill = rates.kill;

            for (int i = 0; i < 300; ++i)
            {
                variant.iterate (fast.u.data(), fast.v.data(), fast.uNext.data(), fast.vNext.data(), fast.feed, fast.kill);
                fast.u.swap (fast.uNext);
                fast.v.swap (fast.vNext);
                referenceStep (plain);
            }

            EXPECT_TRUE (bitEqual (fast.u, plain.u)) << variant.name << " feed " << rates.feed << " kill " << rates.kill;
            EXPECT_TRUE (bitEqual (fast.v, plain.v)) << variant.name << " feed " << rates.feed << " kill " << rates.kill;
        }
    }

    // The plain C++ variant runs everywhere.
    EXPECT_GE (variantsRun, 1);
}

TEST (ReactionDiffusion, SeedIsDeterministicAndStampsHalfSquares)
{
    ReactionDiffusion a, b;
    a.seed (1);
    b.seed (1);
    EXPECT_TRUE (bitEqual (a.u, b.u));
    EXPECT_TRUE (bitEqual (a.v, b.v));

    // Every cell is either untouched (1, 0) or stamped (0.25, 0.5).
    int stamped = 0;
    for (size_t i = 0; i < a.v.size(); ++i)
    {
        const bool isStamped = a.v[i] == 0.5f && a.u[i] == 0.25f;
        const bool isClear = a.v[i] == 0.0f && a.u[i] == 1.0f;
        EXPECT_TRUE (isStamped || isClear) << "cell " << i;
        stamped += isStamped ? 1 : 0;
    }

    // 16 squares of 25 to 121 cells, possibly overlapping.
    EXPECT_GE (stamped, 25);
    EXPECT_LE (stamped, 16 * 121);

    b.seed (2);
    EXPECT_FALSE (bitEqual (a.v, b.v));
}

TEST (ReactionDiffusion, SeedDrawsSquaresFromTheGeneratorAndWrapsThem)
{
    // Replay the documented draws for one seed and check each square is there,
    // including the parts that wrap over the edges.
    for (int seedValue : { 1, 42, -5 })
    {
        ReactionDiffusion f;
        f.seed (seedValue);

        std::mt19937 gen ((std::mt19937::result_type) (unsigned int) seedValue);
        std::set<int> expected;

        for (int s = 0; s < 16; ++s)
        {
            const int cx = (int) (gen() & 127u);
            int cy = (int) (gen() & 127u);
            while (cy >= H)
                cy = (int) (gen() & 127u);
            const int h = (int) (gen() & 3u) + 2;

            for (int dy = -h; dy <= h; ++dy)
                for (int dx = -h; dx <= h; ++dx)
                    expected.insert (((cy + dy + H) % H) * W + ((cx + dx + W) % W));
        }

        for (int i = 0; i < ReactionDiffusion::numCells; ++i)
            EXPECT_EQ (f.v[(size_t) i], expected.count (i) ? 0.5f : 0.0f) << "seed " << seedValue << " cell " << i;
    }
}

TEST (ReactionDiffusion, NeighboursWrapAroundEveryEdge)
{
    // A single V cell in a corner spreads to the opposite corners after one step.
    ReactionDiffusion f;
    std::fill (f.u.begin(), f.u.end(), 1.0f);
    std::fill (f.v.begin(), f.v.end(), 0.0f);
    f.v[0] = 1.0f;
    f.step();

    // Edge neighbours get diffV * 0.2 of it, corner neighbours diffV * 0.05 (less decay).
    EXPECT_GT (vAt (f, W - 1, 0), 0.01f);
    EXPECT_GT (vAt (f, 0, H - 1), 0.01f);
    EXPECT_GT (vAt (f, W - 1, H - 1), 0.001f);
    EXPECT_GT (vAt (f, 1, 0), 0.01f);
    EXPECT_FLOAT_EQ (vAt (f, W - 1, 0), vAt (f, 1, 0));
    EXPECT_FLOAT_EQ (vAt (f, 0, H - 1), vAt (f, 0, 1));
    EXPECT_EQ (vAt (f, 2, 2), 0.0f);
}

TEST (ReactionDiffusion, UniformFieldStaysUniform)
{
    ReactionDiffusion f;

    for (int i = 0; i < 50; ++i)
        f.step();

    for (size_t i = 0; i < f.u.size(); ++i)
    {
        ASSERT_EQ (f.u[i], 1.0f);
        ASSERT_EQ (f.v[i], 0.0f);
    }
}

TEST (ReactionDiffusion, IterationCountFollowsFlow)
{
    struct Case { float flow; int iterations; };
    for (auto c : { Case { 0.0f, 1 }, Case { 0.1f, 2 }, Case { 0.4f, 3 }, Case { 0.5f, 4 }, Case { 1.0f, 6 } })
        EXPECT_EQ (ReactionDiffusion::iterationsForFlow (c.flow), c.iterations) << "flow " << c.flow;
}

TEST (ReactionDiffusion, SpeciesStayWithinZeroToOne)
{
    juce::ScopedNoDenormals noDenormals;

    for (const auto& rates : rateCases)
    {
        ReactionDiffusion f;
        f.seed (3);
        f.feed = rates.feed;
        f.kill = rates.kill;

        for (int i = 0; i < 400; ++i)
            f.step();

        const auto [uMin, uMax] = std::minmax_element (f.u.begin(), f.u.end());
        const auto [vMin, vMax] = std::minmax_element (f.v.begin(), f.v.end());
        EXPECT_GE (*uMin, 0.0f);
        EXPECT_LE (*uMax, 1.0f);
        EXPECT_GE (*vMin, 0.0f);
        EXPECT_LE (*vMax, 1.0f);
    }
}
