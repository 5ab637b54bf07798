#pragma once

#include <juce_graphics/juce_graphics.h>

/** The header's typeface: Lato, compiled into the plug-in, so the maker name, the
    wordmark and the version text look the same on every machine. The two faces are
    loaded once and shared while any window is open. */
class HeaderType
{
public:
    juce::Font bold (float height) const;
    juce::Font plain (float height) const;

private:
    struct Faces
    {
        Faces();
        juce::Typeface::Ptr bold, plain;
    };

    juce::SharedResourcePointer<Faces> faces;
};
