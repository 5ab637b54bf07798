#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "editor/ModulatedSlider.h"
#include "editor/ModulationIndicator.h"

/** "Volume" has no control of its own: this slim bar beside the stereo module's title
    shows its gain factor (0..2, unity in the middle) while the target moves, drawn like
    the arcs on the knobs, and draws nothing otherwise. Message thread. */
class ModulationBar : public juce::Component,
                      public juce::TooltipClient,
                      public ModulationIndicator
{
public:
    static constexpr float maxGain = 2.0f;

    /** Shows the gain factor (repaints and returns true only for a visible change). */
    bool showModulation (float gain, bool heard) override;
    bool hideModulation() override;

    /** Whether the bar draws anything: while the gain moves or while highlighted. */
    bool isGainShown() const noexcept { return shown; }
    bool isGainHeard() const noexcept { return shown && heard; }
    float getShownGain() const noexcept { return shownGain; }
    int getModulationRepaints() const noexcept { return repaints; }

    /** While on, the bar shows (its track at least) with the highlight outline. */
    void setHighlighted (bool) override;
    bool isHighlighted() const noexcept { return highlighted; }

    /** Where a gain sits on the bar (local coordinates, on its middle row). */
    juce::Point<float> gainPoint (float gain) const noexcept;

    juce::String getTooltip() override;
    void mouseEnter (const juce::MouseEvent&) override;

    void paint (juce::Graphics&) override;

private:
    void update();

    bool shown = false, heard = true;
    float shownGain = 1.0f;
    bool highlighted = false;
    int repaints = 0;
    LiveTooltip tooltip;
};
