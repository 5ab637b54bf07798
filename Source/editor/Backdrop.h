#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class HeaderType;

/** The panel's painted backdrop behind all controls: the header band with the icon,
    the maker name, the emblem, the coloured wordmark and the version text, and the
    translucent bottom band behind the effect strip. */
namespace Backdrop
{
    void paint (juce::Graphics&, int width, int height, const juce::Image& icon, const HeaderType&);

    /** The potted two-leaf sprout left of the wordmark, about the vertical line cx. */
    void paintEmblem (juce::Graphics&, float cx);

    /** The wordmark's letters and their colours, one letter per 26-pixel step. */
    inline constexpr const char* wordmark = "TENDRA";
    juce::Colour letterColour (int position);

    /** Box of wordmark letter k (0..5) on a canvas of the given width. */
    juce::Rectangle<int> letterBox (int width, int k);
}
