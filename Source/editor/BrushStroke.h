#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "modulation/ScanPoint.h"

/** A stroke painted into the field: a spot where it starts, then one every spacing cells
    along the pointer's path, wherever the pointer's moves happen to fall, so a slow and a
    fast stroke leave the same even trail. Points are field-normalised. */
class BrushStroke
{
public:
    using Paint = std::function<void (ScanPoint)>;

    /** The stroke's first spot. */
    void start (ScanPoint at, const Paint& paint);

    /** The pointer moved on to a point: the spots along the way, each spacingCells (at
        least one cell) after the last; what is left over waits for the next move. */
    void moveTo (ScanPoint to, float spacingCells, const Paint& paint);

    /** The brush's pointer: a ring, or a ring crossed out where painting does nothing. */
    static const juce::MouseCursor& cursor (bool canPaint);

private:
    ScanPoint last;
};
