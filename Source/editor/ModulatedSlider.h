#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "editor/ModulationIndicator.h"

/** How modulation is drawn on a control: a thin light line with a dark edge, so it reads
    on the backdrop and next to every knob colour, and a dot at its moving end. */
namespace ModulationMark
{
    inline constexpr float lineWidth = 1.8f;
    inline constexpr float edgeWidth = 3.6f;
    inline constexpr float dotRadius = 2.4f;
    inline constexpr float dotEdgeRadius = 3.3f;

    /** The line along path and the dot at end; dimmed to a faint trace while not heard. */
    void draw (juce::Graphics&, const juce::Path& path, juce::Point<float> end, bool heard = true);

    /** How strongly a line nobody hears is drawn. */
    inline constexpr float unheardAlpha = 0.3f;

    /** The outline a control gets while the source under the mouse moves it. */
    void drawHighlight (juce::Graphics&, const juce::Path& outline);
}

/** A tooltip whose text changes while it shows. The framework's tooltip window shows a
    text only once it has held still for its delay, so the text is held from the moment
    the mouse arrives until the tip has had time to appear, and follows live after. */
class LiveTooltip
{
public:
    static constexpr juce::uint32 holdMs = 1200; // longer than the window's 700 ms delay

    /** The mouse arrived: hold the next text. */
    void restart() noexcept;

    juce::String get (const std::function<juce::String()>& describe);

private:
    juce::uint32 arrived = 0;
    juce::String held;
    bool holding = false;
};

/** A knob or the morph slider whose parameter is a modulation target. Besides itself it
    shows, while the target moves, a line along its track from its own value to the value
    the audio stage took (an arc outside a knob's value ring, a line under the slider's
    track), and an outline while the source under the mouse moves it. Its tooltip says
    who moves it. Message thread. */
class ModulatedSlider : public juce::Slider,
                        public ModulationIndicator
{
public:
    explicit ModulatedSlider (int target) : modulationTarget (target) {}

    int getTarget() const noexcept { return modulationTarget; }

    /** Shows the line to the normalised position end (0..1 along the track), dimmed
        while not heard. Repaints, and returns true, only when that moves it by a visible
        amount, shows it, or dims or lights it. */
    bool showModulation (float end, bool heard) override;

    /** Hides the line; returns true (and repaints) if it was shown. */
    bool hideModulation() override;

    bool isModulationShown() const noexcept { return shown; }
    bool isModulationHeard() const noexcept { return shown && heard; }
    float getModulationEnd() const noexcept { return shownEnd; }

    /** Repaints caused by the line and the outline since construction (for tests). */
    int getModulationRepaints() const noexcept { return repaints; }

    void setHighlighted (bool) override;
    bool isHighlighted() const noexcept { return highlighted; }

    /** A knob's arc: the radius it runs at, just outside the value ring, and the point
        of a normalised position on it (local coordinates). */
    float arcRadius() const noexcept;
    juce::Point<float> arcPoint (float normalised) const noexcept;

    /** The slider's marker line: its height, under the track, and the point of a
        normalised position on it. */
    juce::Point<float> markerPoint (float normalised);

    juce::String getTooltip() override;
    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;

    /** Changes of the end smaller than this (normalised) are not repainted: well under a pixel. */
    static constexpr float visibleStep = 1.0f / 1024.0f;

private:
    float angleOf (float normalised) const noexcept;

    const int modulationTarget;
    bool shown = false, heard = true;
    float shownEnd = 0.0f;
    bool highlighted = false;
    int repaints = 0;
    LiveTooltip tooltip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulatedSlider)
};
