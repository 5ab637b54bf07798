#include <gtest/gtest.h>

#include "modulation/FieldSampling.h"

#include <vector>

namespace
{
constexpr int W = 128;
constexpr int H = 96;

// A field whose every cell holds a distinct value, so a sample tells which cells it used.
std::vector<float> numberedField()
{
    std::vector<float> v ((size_t) (W * H));
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c)
            v[(size_t) (r * W + c)] = (float) c * 0.001f + (float) r * 0.1f;
    return v;
}

float cell (const std::vector<float>& v, int c, int r) { return v[(size_t) (r * W + c)]; }
}

TEST (FieldSampling, CentreIsTheMeanOfItsFourCells)
{
    const auto v = numberedField();
    const float expected = (cell (v, 63, 47) + cell (v, 64, 47) + cell (v, 63, 48) + cell (v, 64, 48)) / 4.0f;
    EXPECT_NEAR (FieldSampling::sample (v.data(), W, H, 0.5f, 0.5f), expected, 1e-6f);
}

TEST (FieldSampling, CellCentresAreExactAndEdgesWrap)
{
    const auto v = numberedField();

    // The centre of cell (10, 20) reads exactly that cell.
    EXPECT_FLOAT_EQ (FieldSampling::sample (v.data(), W, H, 10.5f / W, 20.5f / H), cell (v, 10, 20));

    // At x = 0 the sample sits halfway between column 127 and column 0.
    EXPECT_NEAR (FieldSampling::sample (v.data(), W, H, 0.0f, 20.5f / H), 0.5f * (cell (v, 127, 20) + cell (v, 0, 20)), 1e-6f);

    // At the top, halfway between row 95 and row 0.
    EXPECT_NEAR (FieldSampling::sample (v.data(), W, H, 10.5f / W, 0.0f), 0.5f * (cell (v, 10, 95) + cell (v, 10, 0)), 1e-6f);

    // Coordinates of 1 (or beyond) are clamped just below 1: mostly column 127, a little of column 0.
    const float gx = W * 0.99999f - 0.5f;
    const float fx = gx - 127.0f;
    const float right = cell (v, 127, 20) + fx * (cell (v, 0, 20) - cell (v, 127, 20));
    EXPECT_NEAR (FieldSampling::sample (v.data(), W, H, 1.0f, 20.5f / H), right, 1e-5f);
    EXPECT_FLOAT_EQ (FieldSampling::sample (v.data(), W, H, 7.0f, 20.5f / H), FieldSampling::sample (v.data(), W, H, 1.0f, 20.5f / H));

    // Negative coordinates are clamped to 0.
    EXPECT_FLOAT_EQ (FieldSampling::sample (v.data(), W, H, -3.0f, -1.0f), FieldSampling::sample (v.data(), W, H, 0.0f, 0.0f));
}

TEST (FieldSampling, EmptyGridReadsZero)
{
    EXPECT_EQ (FieldSampling::sample (nullptr, 0, 0, 0.5f, 0.5f), 0.0f);
}

TEST (FieldSampling, BentEdgeControlPointAndCurve)
{
    const ScanPoint a { 0.2f, 0.5f }, b { 0.8f, 0.5f };

    const auto control = FieldSampling::edgeControlPoint (a, b, 1.0f);
    EXPECT_NEAR (control.x, 0.5f, 1e-6f);
    EXPECT_NEAR (control.y, 1.0f, 1e-4f);

    const auto middle = FieldSampling::quadraticPoint (a, control, b, 7.0f / 15.0f);
    EXPECT_NEAR (middle.y, 0.75f, 0.002f);

    // Bend 0 is a straight line; a negative bend pulls to the other side.
    EXPECT_NEAR (FieldSampling::edgeControlPoint (a, b, 0.0f).y, 0.5f, 1e-6f);
    EXPECT_NEAR (FieldSampling::edgeControlPoint (a, b, -1.0f).y, 0.0f, 1e-4f);

    // Coincident end points: the control point is the midpoint, and it stays finite.
    const auto degenerate = FieldSampling::edgeControlPoint (a, a, 1.0f);
    EXPECT_FLOAT_EQ (degenerate.x, a.x);
    EXPECT_FLOAT_EQ (degenerate.y, a.y);

    // The curve starts and ends at its end points.
    EXPECT_FLOAT_EQ (FieldSampling::quadraticPoint (a, control, b, 0.0f).x, a.x);
    EXPECT_FLOAT_EQ (FieldSampling::quadraticPoint (a, control, b, 1.0f).x, b.x);
}
