#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** A control that shows the modulation of one target: the value the target's audio
    stage took (dimmed while nobody hears it), an outline while the source under the
    mouse moves it, and a tooltip that says who moves it. ModulationDisplay feeds every indicator on the panel; the control
    only draws what it is told. Message thread. */
class ModulationIndicator
{
public:
    virtual ~ModulationIndicator() = default;

    /** Shows the value the stage took (a normalised position; for "Volume" the gain
        factor), clearly dimmed while it is not heard (its module switched off, the
        effects bypassed). Repaints, and returns true, only for a visible change, when
        it appears or when it dims or lights up. */
    virtual bool showModulation (float applied, bool heard) = 0;

    /** Shows none; returns true (and repaints) if one was shown. */
    virtual bool hideModulation() = 0;

    virtual void setHighlighted (bool) = 0;

    /** Says what moves the control, for its tooltip; empty: the control's own tooltip. */
    std::function<juce::String()> describeModulation;
};
