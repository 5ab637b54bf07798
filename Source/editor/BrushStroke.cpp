/*
 * Spaces a brush stroke's spots evenly. start paints the first spot and remembers it. moveTo walks
 * from the last spot toward the pointer in fixed steps, painting each one, and keeps the last
 * painted spot so the distance left over carries into the next move. cursor draws its two pointers
 * once and hands out the same ones afterwards.
 */
#include "editor/BrushStroke.h"

#include "editor/Theme.h"
#include "field/ReactionDiffusion.h"

#include <cmath>

void BrushStroke::start (ScanPoint at, const Paint& paint)
{
    last = at;
    paint (at);
}

void BrushStroke::moveTo (ScanPoint to, float spacingCells, const Paint& paint)
{
    // Measured in cells, which are as wide as they are high however the view is stretched.
    constexpr float w = (float) ReactionDiffusion::width, h = (float) ReactionDiffusion::height;
    // Raising the spacing to at least one cell also keeps the loop below finite for a zero or
    // negative spacing.
    const float spacing = std::max (1.0f, spacingCells);
    float dx = (to.x - last.x) * w, dy = (to.y - last.y) * h;
    // For example, a spacing of 2 and a move of 5 cells paints spots at 2 and 4 cells; the
    // remaining 1 cell waits for the next move.
    float distance = std::sqrt (dx * dx + dy * dy);

    while (distance >= spacing)
    {
        // Each step is spacing cells along the unit direction, turned back into normalised units
        // by dividing by the field's width and height.
        last = { last.x + dx / distance * spacing / w, last.y + dy / distance * spacing / h };
        paint (last);

        dx = (to.x - last.x) * w;
        dy = (to.y - last.y) * h;
        distance = std::sqrt (dx * dx + dy * dy);
    }
}

const juce::MouseCursor& BrushStroke::cursor (bool canPaint)
{
    auto make = [] (bool crossedOut)
    {
        constexpr int size = 32;
        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);
        const juce::Rectangle<float> ring (6.0f, 6.0f, 20.0f, 20.0f);

        // Each shape is drawn twice, a wide dark stroke with a narrow light one on top, so the
        // ring shows against both light and dark parts of the field.
        for (const auto& [colour, width] : { std::pair { Theme::textPrimary, 3.5f }, std::pair { Theme::fieldCream, 1.5f } })
        {
            g.setColour (colour);
            g.drawEllipse (ring, width);
            if (crossedOut)
                g.drawLine (ring.getX() + 3.0f, ring.getBottom() - 3.0f, ring.getRight() - 3.0f, ring.getY() + 3.0f, width);
            else
                g.fillEllipse (ring.withSizeKeepingCentre (width + 1.0f, width + 1.0f));
        }

        // The hotspot is the image's centre, which is also the ring's centre.
        return juce::MouseCursor (image, size / 2, size / 2);
    };

    // Both cursors are built on the first call and reused after that.
    static const juce::MouseCursor brush = make (false), frozen = make (true);
    return canPaint ? brush : frozen;
}
