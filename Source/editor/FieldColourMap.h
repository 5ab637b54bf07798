#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <vector>

#include "field/FieldDisplay.h"

/** How a cell of the field (its V value) is coloured: canvasDark at 0 and below,
    through accentRose and accentMustard, to fieldCream at 0.45 and above. The field
    view and any offline renderer of the field share it. */
namespace FieldColourMap
{
    /** The colour of one cell value; NaN counts as 0. */
    juce::Colour colourFor (float value) noexcept;

    /** Writes cells (row-major, row 0 at the top) into image, one pixel per cell,
        replacing image by a new ARGB image when it is null or not width x height.
        Returns false and leaves image as it was when the size is not at least 1 x 1
        or fewer than width * height cells are given. */
    bool fillImage (juce::Image& image, const float* cells, std::size_t numCells, int width, int height);

    /** The display's latest picture into image, as fillImage does: copied into cells
        (reused storage) under the display's lock, coloured after releasing it. */
    bool fillImage (juce::Image& image, const FieldDisplay& display, std::vector<float>& cells);
}
