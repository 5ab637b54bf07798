#include "editor/HeaderType.h"

#include <BinaryData.h>

HeaderType::Faces::Faces()
    : bold (juce::Typeface::createSystemTypefaceFor (BinaryData::LatoBold_ttf, (size_t) BinaryData::LatoBold_ttfSize)),
      plain (juce::Typeface::createSystemTypefaceFor (BinaryData::LatoRegular_ttf, (size_t) BinaryData::LatoRegular_ttfSize))
{
}

// A font made from a typeface keeps it through a change of height; asking for a
// style instead would look the family up by name among the installed fonts.
// A face FreeType could not read falls back to the default sans-serif.
juce::Font HeaderType::bold (float height) const
{
    return faces->bold != nullptr ? juce::Font (faces->bold).withHeight (height) : juce::Font (height, juce::Font::bold);
}

juce::Font HeaderType::plain (float height) const
{
    return faces->plain != nullptr ? juce::Font (faces->plain).withHeight (height) : juce::Font (height);
}
