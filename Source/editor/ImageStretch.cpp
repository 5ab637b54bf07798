#include "editor/ImageStretch.h"

#include <cstdint>
#include <cstring>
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

// Four pixels at once, each channel in a 16-bit lane: (a * (256 - w) + b * w) >> 8 per
// channel, exactly what mix computes (no lane can pass 255 * 256).
constexpr int pixelsAtOnce = 4;
using Bytes = std::uint8_t __attribute__ ((vector_size (16)));
using Lanes = std::uint16_t __attribute__ ((vector_size (32)));

[[gnu::always_inline]] inline Bytes mixFour (Bytes a, Bytes b, const Lanes& w) noexcept
{
    const Lanes sum = __builtin_convertvector (a, Lanes) * (256 - w) + __builtin_convertvector (b, Lanes) * w;
    return __builtin_convertvector (sum >> 8, Bytes);
}

inline Bytes loadFour (const std::uint32_t* pixels) noexcept
{
    Bytes v;
    std::memcpy (&v, pixels, sizeof (v));
    return v;
}

// The pixel pairs (p[i], p[i + 1]) at four positions, parted into the four firsts and
// the four seconds.
using Words = std::uint32_t __attribute__ ((vector_size (16)));

inline void loadPairs (const std::uint32_t* p, const int* at, Bytes& firsts, Bytes& seconds) noexcept
{
    std::uint64_t pairs[4];
    for (int k = 0; k < 4; ++k)
        std::memcpy (pairs + k, p + at[k], sizeof (std::uint64_t));

    Words lowHalf, highHalf;
    std::memcpy (&lowHalf, pairs, sizeof (lowHalf));
    std::memcpy (&highHalf, pairs + 2, sizeof (highHalf));
    const Words a = __builtin_shufflevector (lowHalf, highHalf, 0, 2, 4, 6);
    const Words b = __builtin_shufflevector (lowHalf, highHalf, 1, 3, 5, 7);
    std::memcpy (&firsts, &a, sizeof (firsts));
    std::memcpy (&seconds, &b, sizeof (seconds));
}

// Each pixel's weight repeated over its four channels.
void spread (const std::uint32_t* weights, Lanes& w) noexcept
{
    for (int p = 0; p < pixelsAtOnce; ++p)
        for (int c = 0; c < 4; ++c)
            w[4 * p + c] = (std::uint16_t) weights[p];
}

// An RGB pixel is the first three bytes of an ARGB one (the stretched pictures are opaque).
static_assert ((int) juce::PixelARGB::indexB == (int) juce::PixelRGB::indexB
                   && (int) juce::PixelARGB::indexG == (int) juce::PixelRGB::indexG
                   && (int) juce::PixelARGB::indexR == (int) juce::PixelRGB::indexR && (int) juce::PixelARGB::indexA == 3,
               "an RGB pixel is the first three bytes of an ARGB one");

void copyAsRgb (const std::uint32_t* pixels, std::uint8_t* line, int width) noexcept
{
    // Four bytes a pixel, each overwriting the last one's spare byte; the row's last
    // pixel stops at its own three.
    for (int x = 0; x + 1 < width; ++x)
        std::memcpy (line + 3 * x, pixels + x, 4);

    if (width > 0)
        std::memcpy (line + 3 * (width - 1), pixels + width - 1, 3);
}
}

namespace ImageStretch
{
void bilinear (const juce::Image& source, juce::Image& destination)
{
    if (! source.isValid() || ! destination.isValid() || source.getFormat() != juce::Image::ARGB
        || (destination.getFormat() != juce::Image::ARGB && destination.getFormat() != juce::Image::RGB))
        return;

    const int sw = source.getWidth(), sh = source.getHeight();
    const int dw = destination.getWidth(), dh = destination.getHeight();
    const auto columns = taps (sw, dw);
    const auto rows = taps (sh, dh);

    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData out (destination, juce::Image::BitmapData::writeOnly);
    const bool rgb = destination.getFormat() == juce::Image::RGB;

    // Where every destination column reads a blended row, and its weight, laid out so
    // that four columns go at once. A column reads the pixel pair starting at its first
    // neighbour: the second is always the next pixel, or the same one at the right edge,
    // which the blended row repeats after its end.
    std::vector<std::uint32_t> blended ((size_t) sw + 1), weights ((size_t) dw), stretched (rgb ? (size_t) dw : 0);
    std::vector<int> firsts ((size_t) dw);
    for (int x = 0; x < dw; ++x)
    {
        weights[(size_t) x] = columns[(size_t) x].weight;
        firsts[(size_t) x] = columns[(size_t) x].first;
        jassert (columns[(size_t) x].second == juce::jmin (columns[(size_t) x].first + 1, sw - 1));
    }

    const int wholeRun = dw / pixelsAtOnce * pixelsAtOnce;
    std::vector<Lanes> columnWeights ((size_t) (dw / pixelsAtOnce));
    for (int x = 0; x < wholeRun; x += pixelsAtOnce)
        spread (weights.data() + x, columnWeights[(size_t) (x / pixelsAtOnce)]);

    const int wholeSource = sw / pixelsAtOnce * pixelsAtOnce;

    for (int y = 0; y < dh; ++y)
    {
        // The two source rows blended once, then stretched along the row.
        const auto& row = rows[(size_t) y];
        const auto* upper = reinterpret_cast<const std::uint32_t*> (in.getLinePointer (row.first));
        const auto* lower = reinterpret_cast<const std::uint32_t*> (in.getLinePointer (row.second));
        const std::uint32_t rowWeights[pixelsAtOnce] = { row.weight, row.weight, row.weight, row.weight };
        Lanes rowWeight;
        spread (rowWeights, rowWeight);

        for (int x = 0; x < wholeSource; x += pixelsAtOnce)
        {
            const Bytes four = mixFour (loadFour (upper + x), loadFour (lower + x), rowWeight);
            std::memcpy (blended.data() + x, &four, sizeof (four));
        }

        for (int x = wholeSource; x < sw; ++x)
            blended[(size_t) x] = mix (upper[x], lower[x], row.weight);

        blended[(size_t) sw] = blended[(size_t) sw - 1];

        auto* line = rgb ? stretched.data() : reinterpret_cast<std::uint32_t*> (out.getLinePointer (y));

        for (int x = 0; x < wholeRun; x += pixelsAtOnce)
        {
            Bytes a, b;
            loadPairs (blended.data(), firsts.data() + x, a, b);
            const Bytes four = mixFour (a, b, columnWeights[(size_t) (x / pixelsAtOnce)]);
            std::memcpy (line + x, &four, sizeof (four));
        }

        for (int x = wholeRun; x < dw; ++x)
        {
            const auto& column = columns[(size_t) x];
            line[x] = mix (blended[(size_t) column.first], blended[(size_t) column.second], column.weight);
        }

        if (rgb)
            copyAsRgb (line, out.getLinePointer (y), dw);
    }
}
}
