#include "editor/FieldColourMap.h"

#include "editor/Theme.h"

namespace FieldColourMap
{
juce::Colour colourFor (float value) noexcept
{
    // The divisor and the first break are the same 0.45: every value from 0.45 up is cream.
    const float t = value > 0.0f ? juce::jmin (1.0f, value / 0.45f) : 0.0f;

    if (t < 0.45f)
        return Theme::canvasDark.interpolatedWith (Theme::accentRose, t / 0.45f);

    if (t < 0.75f)
        return Theme::accentRose.interpolatedWith (Theme::accentMustard, (t - 0.45f) / 0.3f);

    return Theme::accentMustard.interpolatedWith (Theme::fieldCream, (t - 0.75f) * 4.0f);
}

bool fillImage (juce::Image& image, const float* cells, std::size_t numCells, int width, int height)
{
    if (cells == nullptr || width < 1 || height < 1 || numCells < (std::size_t) width * (std::size_t) height)
        return false;

    if (! image.isValid() || image.getWidth() != width || image.getHeight() != height
        || image.getFormat() != juce::Image::ARGB)
        image = juce::Image (juce::Image::ARGB, width, height, false);

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int row = 0; row < height; ++row)
    {
        const float* source = cells + (std::size_t) row * (std::size_t) width;
        auto* line = pixels.getLinePointer (row);

        // Every colour of the map is opaque, so the premultiplied pixel is the colour itself.
        for (int col = 0; col < width; ++col)
            reinterpret_cast<juce::PixelARGB*> (line + col * pixels.pixelStride)->set (colourFor (source[col]).getPixelARGB());
    }

    return true;
}

bool fillImage (juce::Image& image, const FieldDisplay& display, std::vector<float>& cells)
{
    const auto grid = display.copyTo (cells);
    return fillImage (image, cells.data(), cells.size(), grid.width, grid.height);
}
}
