/*
 * Colours the processor's display field with the editor's map and saves images as PNG; capture
 * returns an empty image when filling fails.
 */
#include "FieldPicture.h"

#include "editor/FieldColourMap.h"
#include "processor/PluginProcessor.h"

namespace FieldPicture
{
juce::Image capture (TendraAudioProcessor& processor)
{
    std::vector<float> cells;
    juce::Image image;

    if (! FieldColourMap::fillImage (image, processor.fieldDisplay, cells))
        return {};

    return image;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    juce::FileOutputStream out (file);

    // An existing file opens positioned at its end; rewinding and truncating make the PNG replace
    // it instead of being appended.
    if (! out.openedOk() || ! out.setPosition (0) || ! out.truncate().wasOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (image, out) && (out.flush(), out.getStatus().wasOk());
}
}
