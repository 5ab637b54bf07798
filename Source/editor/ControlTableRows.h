#pragma once

#include "editor/ControlTable.h"

// How the table's two files write a row; for them alone.
namespace ControlTable
{
inline Row makeRow (Kind kind, juce::String rowId, juce::String text, juce::Rectangle<int> bounds, juce::Colour colour,
                    juce::String tooltip, int page)
{
    Row made;
    made.kind = kind;
    made.id = std::move (rowId);
    made.text = std::move (text);
    made.bounds = bounds;
    made.colour = colour;
    made.tooltip = std::move (tooltip);
    made.page = page;
    return made;
}

/** The row, as a part of source's row on its page. */
inline Row ofSource (Row row, int source)
{
    row.source = source;
    return row;
}
}
