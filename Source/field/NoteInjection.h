#pragma once

#include "field/ReactionDiffusion.h"

/** MIDI notes paint spots into the field: pitch chooses the column (note 36 at the left
    edge, 96 at the right), velocity the row (top to bottom), and the spot is a cone of V
    with half as much U taken away, which starts a new pattern. */
namespace NoteInjection
{
    struct Spot
    {
        float x = 0.5f; // field-normalised position
        float y = 0.5f;
        int column = 0;
        int row = 0;
    };

    /** Where a note lands. Notes outside 36..96 land on the edges. */
    Spot locate (int note, int velocity) noexcept;

    /** The cell of a field-normalised point (painted by hand, by the audio or by rain),
        the way a note's point finds its cell; coordinates are clamped to 0..1 (NaN to 0). */
    Spot at (float x, float y) noexcept;

    /** Cone radius in cells for a reactive amount of 0..1: 2 to 8. */
    int radius (float amount) noexcept;

    /** Centre strength of the cone for a reactive amount of 0..1: 0.35 to 0.85. */
    float strength (float amount) noexcept;

    /** Paints the cone centred on (column, row), wrapping at every edge; both species
        stay within 0..1. */
    void stamp (ReactionDiffusion& field, int column, int row, float amount) noexcept;
}
