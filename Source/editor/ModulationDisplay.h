#pragma once

#include <array>

#include "editor/ModulationIndicator.h"
#include "editor/ModulationReadout.h"

class TendraAudioProcessor;

/** Feeds every modulation indicator on the panel (the targets' knobs, the morph slider,
    the Volume bar) from the processor's applied modulation, and outlines the one the
    source under the mouse moves. Message thread; the panel's timer calls update. */
class ModulationDisplay
{
public:
    explicit ModulationDisplay (TendraAudioProcessor&);

    /** Lets indicator show target's modulation; it must outlive the display's use of it. */
    void add (int target, ModulationIndicator&);

    /** Shows what each target's stage took while the target moves (dimmed where nobody
        hears it), hides it otherwise. */
    void update();

    /** Outlines the control that source (0..12) moves; -1 outlines nothing. */
    void setHoveredSource (int source);
    int getHoveredSource() const noexcept { return hoveredSource; }

private:
    void applyHighlight();

    ModulationReadout readout;
    std::array<ModulationIndicator*, TendraMod::numTargets> indicators {};
    int hoveredSource = -1;
};
