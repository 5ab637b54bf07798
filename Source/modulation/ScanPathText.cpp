#include "modulation/ScanPathText.h"

#include "state/NumberText.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace ScanPathText
{
juce::String toString (const std::vector<ScanPoint>& path)
{
    // The classic locale keeps the decimal point a point whatever the host has set.
    std::ostringstream text;
    text.imbue (std::locale::classic());
    text << std::fixed << std::setprecision (4);

    for (size_t i = 0; i < path.size(); ++i)
    {
        if (i > 0)
            text << ';';
        text << (double) path[i].x << ',' << (double) path[i].y;
    }

    return juce::String (text.str());
}

std::vector<ScanPoint> fromString (const juce::String& text)
{
    juce::StringArray pieces;
    pieces.addTokens (text, ";", "");

    std::vector<ScanPoint> points;
    points.reserve ((size_t) pieces.size());

    for (const auto& piece : pieces)
    {
        juce::StringArray parts;
        parts.addTokens (piece, ",", "");

        if (parts.size() != 2)
            continue;

        // "nan", "inf" and numbers beyond float range are no coordinates.
        const ScanPoint point { (float) NumberText::read (parts[0]), (float) NumberText::read (parts[1]) };

        if (std::isfinite (point.x) && std::isfinite (point.y))
            points.push_back (point);
    }

    return points;
}
}
