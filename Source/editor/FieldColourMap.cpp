#include "editor/FieldColourMap.h"

#include "editor/Theme.h"

#include <array>

namespace
{
// The map is three gradients. juce::Colour::interpolatedWith tweens in steps of 1/255
// (the proportion is rounded), so each gradient has 256 steps plus its two ends; all of
// them are worked out once, by interpolatedWith itself, and a cell only finds its step.
constexpr int numGradients = 3;
constexpr int fromEntry = 256, toEntry = 257, entries = 258;

struct Place
{
    int gradient;
    int entry;
};

// The gradient and step of a value, exactly as interpolatedWith would choose them.
Place placeOf (float value) noexcept
{
    // The divisor and the first break are the same 0.45: every value from 0.45 up is cream.
    const float t = value > 0.0f ? juce::jmin (1.0f, value / 0.45f) : 0.0f;
    int gradient = 0;
    float proportion = 0.0f;

    if (t < 0.45f)
        proportion = t / 0.45f;
    else if (t < 0.75f)
        gradient = 1, proportion = (t - 0.45f) / 0.3f;
    else
        gradient = 2, proportion = (t - 0.75f) * 4.0f;

    if (proportion <= 0.0f)
        return { gradient, fromEntry };

    if (proportion >= 1.0f)
        return { gradient, toEntry };

    return { gradient, juce::roundToInt (proportion * 255.0f) };
}

struct Table
{
    std::array<std::array<juce::Colour, entries>, numGradients> colours;
    std::array<std::array<juce::PixelARGB, entries>, numGradients> pixels;

    Table()
    {
        const juce::Colour ends[] { Theme::canvasDark, Theme::accentRose, Theme::accentMustard, Theme::fieldCream };

        for (int g = 0; g < numGradients; ++g)
        {
            const auto from = ends[g], to = ends[g + 1];
            auto& row = colours[(size_t) g];

            // A proportion that rounds to step k, strictly between 0 and 1.
            for (int k = 0; k < 256; ++k)
                row[(size_t) k] = from.interpolatedWith (to, k == 0 ? 0.001f : (k == 255 ? 0.999f : (float) k / 255.0f));

            row[fromEntry] = from.interpolatedWith (to, 0.0f);
            row[toEntry] = from.interpolatedWith (to, 1.0f);

            for (int e = 0; e < entries; ++e)
                pixels[(size_t) g][(size_t) e] = row[(size_t) e].getPixelARGB();
        }
    }
};

const Table& table()
{
    static const Table built;
    return built;
}
}

namespace FieldColourMap
{
juce::Colour colourFor (float value) noexcept
{
    const auto place = placeOf (value);
    return table().colours[(size_t) place.gradient][(size_t) place.entry];
}

bool fillImage (juce::Image& image, const float* cells, std::size_t numCells, int width, int height)
{
    if (cells == nullptr || width < 1 || height < 1 || numCells < (std::size_t) width * (std::size_t) height)
        return false;

    if (! image.isValid() || image.getWidth() != width || image.getHeight() != height
        || image.getFormat() != juce::Image::ARGB)
        image = juce::Image (juce::Image::ARGB, width, height, false);

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const auto& steps = table().pixels;

    for (int row = 0; row < height; ++row)
    {
        const float* source = cells + (std::size_t) row * (std::size_t) width;
        auto* line = pixels.getLinePointer (row);

        for (int col = 0; col < width; ++col)
        {
            const auto place = placeOf (source[col]);
            reinterpret_cast<juce::PixelARGB*> (line + col * pixels.pixelStride)->set (steps[(size_t) place.gradient][(size_t) place.entry]);
        }
    }

    return true;
}

bool fillImage (juce::Image& image, const FieldDisplay& display, std::vector<float>& cells)
{
    const auto grid = display.copyTo (cells);
    return fillImage (image, cells.data(), cells.size(), grid.width, grid.height);
}
}
