/*
 * Connects the readout to the indicators registered per target. Each update shows or hides every
 * indicator from the readout, then reapplies the outline. The outline follows whatever target the
 * hovered source is routed to now.
 */
#include "editor/ModulationDisplay.h"

#include <cmath>

ModulationDisplay::ModulationDisplay (TendraAudioProcessor& processor) : readout (processor)
{
}

void ModulationDisplay::add (int target, ModulationIndicator& indicator)
{
    // none and out-of-range targets are ignored. Adding a second indicator for the same target
    // replaces the first.
    if (target <= TendraMod::none || target >= TendraMod::numTargets)
        return;

    indicators[(size_t) target] = &indicator;
    // The lambda captures this, so an indicator's describeModulation is valid only while the
    // display exists.
    indicator.describeModulation = [this, target] { return readout.describe (target); };
}

void ModulationDisplay::update()
{
    for (int t = TendraMod::none + 1; t < TendraMod::numTargets; ++t)
    {
        auto* indicator = indicators[(size_t) t];

        if (indicator == nullptr)
            continue;

        const float end = readout.reached (t);

        // A non-finite end is hidden rather than drawn. reached returns NaN when it has no value
        // to give.
        if (readout.isMoving (t) && std::isfinite (end))
            indicator->showModulation (end, readout.isHeard (t));
        else
            indicator->hideModulation();
    }

    applyHighlight(); // a hovered source's target may have changed
}

void ModulationDisplay::setHoveredSource (int source)
{
    // Out-of-range sources become -1, for which targetOfSource gives none, so every outline is
    // turned off.
    hoveredSource = source >= 0 && source < TendraMod::numSources ? source : -1;
    applyHighlight();
}

void ModulationDisplay::applyHighlight()
{
    const int target = readout.targetOfSource (hoveredSource);

    for (int t = TendraMod::none + 1; t < TendraMod::numTargets; ++t)
        if (auto* indicator = indicators[(size_t) t])
            indicator->setHighlighted (t == target);
}
