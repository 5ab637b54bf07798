#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>

/** The spots a hand paints into the field, on their way from the message thread to the
    audio thread: a fixed ring of field-normalised points with one writer (the field
    view) and one reader (the block's top). No lock, no allocation, no waiting: a stroke
    that outruns the ring loses spots instead. */
class PaintedSpots
{
public:
    /** Room for this many spots less one between two blocks. */
    static constexpr int capacity = 256;

    struct Spot
    {
        float x = 0.0f; // field-normalised, 0..1
        float y = 0.0f;
    };

    /** Message thread: queues a spot, clamped into the field. False when it is dropped:
        the ring is full, or a coordinate is not a number. */
    bool push (float x, float y) noexcept
    {
        if (! std::isfinite (x) || ! std::isfinite (y))
            return false;

        const auto scope = fifo.write (1);

        if (scope.blockSize1 + scope.blockSize2 < 1)
            return false;

        ring[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = { juce::jlimit (0.0f, 1.0f, x),
                                                                                          juce::jlimit (0.0f, 1.0f, y) };
        return true;
    }

    /** Audio thread: hands every waiting spot to paint, oldest first; returns how many. */
    template <typename Paint>
    int takeAll (Paint&& paint) noexcept
    {
        const auto scope = fifo.read (fifo.getNumReady());

        for (int i = 0; i < scope.blockSize1; ++i)
            paint (ring[(size_t) (scope.startIndex1 + i)]);

        for (int i = 0; i < scope.blockSize2; ++i)
            paint (ring[(size_t) (scope.startIndex2 + i)]);

        return scope.blockSize1 + scope.blockSize2;
    }

    /** Spots waiting for the next block (for tests). */
    int waiting() const noexcept { return fifo.getNumReady(); }

private:
    juce::AbstractFifo fifo { capacity };
    std::array<Spot, capacity> ring {};
};
