#include "editor/ImageStretch.h"

#include <cstdint>
#include <vector>

namespace
{
// One source position per destination pixel: the two neighbours and the weight
// (0..256) of the second, pixel centres aligned as the framework's own resampler does.
struct Tap
{
    int first, second;
    std::uint32_t weight;
};

std::vector<Tap> taps (int sourceSize, int destinationSize)
{
    std::vector<Tap> result ((size_t) destinationSize);
    const double ratio = (double) sourceSize / (double) destinationSize;

    for (int i = 0; i < destinationSize; ++i)
    {
        const double position = juce::jlimit (0.0, (double) (sourceSize - 1), ((double) i + 0.5) * ratio - 0.5);
        const int first = (int) position;
        result[(size_t) i] = { first, juce::jmin (first + 1, sourceSize - 1),
                               (std::uint32_t) juce::roundToInt ((position - (double) first) * 256.0) };
    }

    return result;
}

// Both 8-bit lane pairs at once; with weights summing to 256 a lane never overflows,
// and equal pixels come back unchanged.
inline std::uint32_t mix (std::uint32_t a, std::uint32_t b, std::uint32_t w) noexcept
{
    const std::uint32_t v = 256 - w;
    const std::uint32_t redBlue = (((a & 0x00ff00ffu) * v + (b & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    const std::uint32_t alphaGreen = (((a >> 8) & 0x00ff00ffu) * v + ((b >> 8) & 0x00ff00ffu) * w) & 0xff00ff00u;
    return redBlue | alphaGreen;
}
}

namespace ImageStretch
{
void bilinear (const juce::Image& source, juce::Image& destination)
{
    if (! source.isValid() || ! destination.isValid()
        || source.getFormat() != juce::Image::ARGB || destination.getFormat() != juce::Image::ARGB)
        return;

    const int sw = source.getWidth(), sh = source.getHeight();
    const int dw = destination.getWidth(), dh = destination.getHeight();
    const auto columns = taps (sw, dw);
    const auto rows = taps (sh, dh);

    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData out (destination, juce::Image::BitmapData::writeOnly);
    std::vector<std::uint32_t> blended ((size_t) sw);

    auto pixel = [&in] (int x, int y)
    {
        return *reinterpret_cast<const std::uint32_t*> (in.getPixelPointer (x, y));
    };

    for (int y = 0; y < dh; ++y)
    {
        // The two source rows blended once, then stretched along the row.
        const auto& row = rows[(size_t) y];
        for (int x = 0; x < sw; ++x)
            blended[(size_t) x] = mix (pixel (x, row.first), pixel (x, row.second), row.weight);

        auto* line = reinterpret_cast<std::uint32_t*> (out.getLinePointer (y));
        for (int x = 0; x < dw; ++x)
        {
            const auto& column = columns[(size_t) x];
            line[x] = mix (blended[(size_t) column.first], blended[(size_t) column.second], column.weight);
        }
    }
}
}
