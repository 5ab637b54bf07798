#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

/** The window's regions on its 920 x 600 logical canvas, and the geometry every
    control's place derives from. Moving a region moves everything in it: the control
    table, the panel's own buttons and the painted bands place themselves relative to
    these boxes. (scripts/screenshots.sh clicks at positions taken from here.) */
namespace WindowLayout
{
    using Box = juce::Rectangle<int>;

    inline constexpr int canvasWidth = 920;
    inline constexpr int canvasHeight = 600;

    /** The painted band across the top: icon, maker, wordmark, version, and the random
        button and preset selector in its controls row. */
    inline const Box header { 0, 0, canvasWidth, 56 };
    inline const Box headerControls { 0, 16, canvasWidth, 24 };

    /** The painted band along the bottom, behind the effect strip. */
    inline const Box bottomBand { 0, canvasHeight - 124, canvasWidth, 124 };

    /** The field view. */
    inline const Box field { 16, 68, 584, 396 };

    /** Everything right of the field, from the tab bar down to the action row. */
    inline const Box rightColumn { 616, 68, 288, 396 };

    /** The five tabs, each 55 wide (the last 58) at a pitch of 57. */
    inline const Box tabBar { 617, 69, 287, 22 };
    inline constexpr int tabPitch = 57;

    /** Where the page behind the current tab shows. */
    inline const Box pageArea { 616, 92, 288, 200 };

    /** The pattern selector and the field and output knobs under the pages. */
    inline const Box fieldControls { 616, 302, 288, 89 };

    /** The morph switch, the snapshot buttons and the morph slider. */
    inline const Box morphRow { 616, 397, 288, 26 };

    /** Reseed, the randomizer's locks and Auto Gain. */
    inline const Box actionRow { 616, 426, 288, 34 };

    /** The five effect modules, side by side under the field. */
    inline const Box effectStrip { 16, 484, 888, 108 };

    /** A box at (x, y) from region's top-left corner, in canvas coordinates. */
    inline Box at (const Box& region, int x, int y, int width, int height)
    {
        return { region.getX() + x, region.getY() + y, width, height };
    }

    /** Where the parts of one effect module go: its switch and title along the top, then
        one column per knob, each knob centred above its caption. */
    struct ModulePlaces
    {
        Box enable, title;
        std::vector<std::pair<Box, Box>> knobs; // each knob's box and its caption's
    };

    ModulePlaces placeModule (Box area, int numKnobs);

    /** A knob and the caption under it, in one module of the effect strip. */
    using ModuleKnob = std::pair<juce::Component*, juce::Component*>;

    /** Sets the bounds of one module's components where placeModule puts them. */
    void layoutModule (Box area, juce::Component& title, juce::Component& enable, const std::vector<ModuleKnob>& knobs);
}
