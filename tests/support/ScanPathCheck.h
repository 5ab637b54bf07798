#pragma once

#include "modulation/ScanPathText.h"
#include "modulation/ScanTables.h"

#include <cmath>
#include <string>

/** What must hold for any scan-path text a state or preset may carry: the points read
    are finite, their text reads back to the same text, and the table built from them
    stays inside the points' bounds. Shared by the fuzzer and its corpus replay; returns
    an empty text or what went wrong. */
namespace ScanPathCheck
{
/** Text as a state could carry it: the bytes themselves when they are valid UTF-8,
    otherwise their 7-bit ASCII (a state's text is always valid). */
inline juce::String textFrom (const uint8_t* data, size_t size)
{
    const auto length = (int) std::min (size, (size_t) 1 << 20);

    // Copied with a terminator first: the framework's length-limited UTF-8 reader can
    // step past the end of a buffer that ends inside a character.
    const std::string bytes ((const char*) data, (size_t) length);

    if (juce::CharPointer_UTF8::isValidString (bytes.c_str(), length))
        return juce::String (juce::CharPointer_UTF8 (bytes.c_str()));

    std::string ascii;
    for (const char c : bytes)
        ascii += (char) (c & 0x7f ? c & 0x7f : ' ');
    return juce::String (ascii.c_str());
}

inline std::string check (const juce::String& text)
{
    const auto points = ScanPathText::fromString (text);

    float left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;

    for (const auto& p : points)
    {
        if (! std::isfinite (p.x) || ! std::isfinite (p.y))
            return "a point that is not finite was read";

        left = std::min (left, p.x), right = std::max (right, p.x);
        top = std::min (top, p.y), bottom = std::max (bottom, p.y);
    }

    // Four decimals lose precision once; from then on the text is a fixed point.
    const auto written = ScanPathText::toString (points);
    const auto reread = ScanPathText::fromString (written);

    if (reread.size() != points.size())
        return "writing and reading changed the number of points";

    if (ScanPathText::toString (reread) != written)
        return "the written text does not read back to itself: " + written.substring (0, 200).toStdString();

    std::array<ScanPoint, ScanTables::tableSize> table {};
    const int count = ScanTables::buildTable (points, table);

    if (count != 0 && count != ScanTables::tableSize)
        return "a table of " + std::to_string (count) + " entries";

    // A table entry lies on the path, so inside its bounding box (up to rounding).
    for (int i = 0; i < count; ++i)
    {
        const auto& e = table[(size_t) i];
        const float slackX = 1e-5f * std::max (1.0f, right - left), slackY = 1e-5f * std::max (1.0f, bottom - top);

        if (! (e.x >= left - slackX && e.x <= right + slackX && e.y >= top - slackY && e.y <= bottom + slackY))
            return "table entry " + std::to_string (i) + " (" + std::to_string (e.x) + ", " + std::to_string (e.y)
                   + ") lies off the path's box x " + std::to_string (left) + ".." + std::to_string (right) + ", y "
                   + std::to_string (top) + ".." + std::to_string (bottom);
    }

    ScanTables tables;
    tables.rebuild (0, points);

    for (const double position : { 0.0, 0.3, 0.5, 0.999, 1.0 })
    {
        const auto reading = tables.read (0, position);

        if (reading.count >= 2 && (! std::isfinite (reading.dot.x) || ! std::isfinite (reading.dot.y)))
            return "the audio thread's reading is not finite";
    }

    return {};
}
}
