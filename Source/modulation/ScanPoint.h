#pragma once

/** A point in field-normalised coordinates: x across the 128 columns, y down the 96
    rows, both 0..1 inside the field (values outside are kept as they are). */
struct ScanPoint
{
    float x = 0.0f;
    float y = 0.0f;

    bool operator== (const ScanPoint& other) const noexcept { return x == other.x && y == other.y; }
    bool operator!= (const ScanPoint& other) const noexcept { return ! (*this == other); }
};
