/*
 * Reads the field's V at fractional positions and computes points along an edge's bent curve.
 * sample interpolates bilinearly over a row-major grid whose edges wrap. edgeControlPoint and
 * quadraticPoint together trace a quadratic curve between two points: the control point is
 * computed once per edge, then a point is taken at each parameter t.
 */
#include "modulation/FieldSampling.h"

#include <algorithm>
#include <cmath>

namespace FieldSampling
{
float sample (const float* v, int width, int height, float x, float y) noexcept
{
    if (v == nullptr || width <= 0 || height <= 0)
        return 0.0f;

    // The ceiling keeps a coordinate of 1 just inside the last cell: 128 x 0.99999 - 0.5 is still
    // below 127.5, so c never exceeds width - 1.
    constexpr float ceiling = 0.99999f;
    const float xc = std::clamp (x, 0.0f, ceiling);
    const float yc = std::clamp (y, 0.0f, ceiling);

    // Cell centres sit at half-cell positions. For example, width 128 and x 0.5 give gx 63.5, so c
    // is 63 and fx is 0.5, and columns 63 and 64 are blended equally.
    const float gx = (float) width * xc - 0.5f;
    const float gy = (float) height * yc - 0.5f;
    const int c = (int) std::floor (gx);
    const int r = (int) std::floor (gy);
    const float fx = gx - (float) c;
    const float fy = gy - (float) r;

    // The double modulo also wraps negative indices. At x 0, gx is -0.5, so c is -1 and wraps to
    // width - 1, blending the left edge with the rightmost column.
    const int c0 = ((c % width) + width) % width;
    const int c1 = (((c + 1) % width) + width) % width;
    const int r0 = ((r % height) + height) % height;
    const int r1 = (((r + 1) % height) + height) % height;

    const float* row0 = v + r0 * width;
    const float* row1 = v + r1 * width;
    const float top = row0[c0] + fx * (row0[c1] - row0[c0]);
    const float bottom = row1[c0] + fx * (row1[c1] - row1[c0]);
    return top + fy * (bottom - top);
}

ScanPoint edgeControlPoint (ScanPoint a, ScanPoint b, float bend) noexcept
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt (dx * dx + dy * dy);
    // Dividing by the length turns the normal (-dy, dx), which is length units long, into one bend
    // / 2 units long.
    const float push = bend * 0.5f / (length + 0.00001f); // the guard keeps coincident probes finite

    return { (a.x + b.x) * 0.5f + push * -dy, (a.y + b.y) * 0.5f + push * dx };
}

ScanPoint quadraticPoint (ScanPoint a, ScanPoint c, ScanPoint b, float t) noexcept
{
    const float s = 1.0f - t;
    return { s * s * a.x + 2.0f * s * t * c.x + t * t * b.x,
             s * s * a.y + 2.0f * s * t * c.y + t * t * b.y };
}
}
