#pragma once

#include "modulation/ScanPoint.h"

/** How every source reads the field, and the curve an edge reads along. */
namespace FieldSampling
{
    /** V at a field-normalised point: coordinates clamped to 0..0.99999, cell centres at
        half-cell positions, bilinear between the four nearest cells, wrapping at the edges. */
    float sample (const float* v, int width, int height, float x, float y) noexcept;

    /** Control point of an edge's quadratic curve from a to b: the midpoint pushed
        bend / 2 field units along the normal (-dy, dx). */
    ScanPoint edgeControlPoint (ScanPoint a, ScanPoint b, float bend) noexcept;

    /** Point at t (0..1) of the quadratic curve from a through control c's pull to b. */
    ScanPoint quadraticPoint (ScanPoint a, ScanPoint c, ScanPoint b, float t) noexcept;
}
