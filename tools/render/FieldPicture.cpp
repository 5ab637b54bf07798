#include "FieldPicture.h"

#include "editor/Theme.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace FieldPicture
{
namespace
{
// The field view's colour map, until the editor offers it as its own function.
juce::Colour colourFor (float value)
{
    const float t = std::isnan (value) ? 0.0f : juce::jlimit (0.0f, 1.0f, value / 0.45f);

    if (t < 0.45f)
        return Theme::canvasDark.interpolatedWith (Theme::accentRose, t / 0.45f);

    if (t < 0.75f)
        return Theme::accentRose.interpolatedWith (Theme::accentMustard, (t - 0.45f) / 0.3f);

    return Theme::accentMustard.interpolatedWith (Theme::fieldCream, (t - 0.75f) * 4.0f);
}
}

juce::Image capture (TendraAudioProcessor& processor)
{
    std::vector<float> cells;
    int width = 0, height = 0;

    {
        const juce::SpinLock::ScopedLockType lock (processor.fieldDisplayLock);
        cells = processor.fieldDisplay;
        width = processor.fieldDisplayWidth;
        height = processor.fieldDisplayHeight;
    }

    if (width < 1 || height < 1 || cells.size() < (size_t) width * (size_t) height)
        return {};

    juce::Image image (juce::Image::ARGB, width, height, false);

    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            image.setPixelAt (column, row, colourFor (cells[(size_t) (row * width + column)]));

    return image;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    juce::FileOutputStream out (file);

    if (! out.openedOk() || ! out.setPosition (0) || ! out.truncate().wasOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (image, out) && (out.flush(), out.getStatus().wasOk());
}
}
