#pragma once

#include <array>
#include <atomic>

#include "modulation/ScanTables.h"
#include "modulation/TendraMod.h"
#include "state/ParameterHandles.h"

/** The modulation network of one control tick: reads the field through four probes,
    four edges, three scan dots and the proximity between two dots, adds the input
    envelope, routes each source with its signed depth to a target and publishes the
    fourteen target sums.

    Audio thread only, except the published values: single atomics that the editor and
    the MIDI output read (a reader may see values of two different ticks). */
class ModulationEngine
{
public:
    explicit ModulationEngine (const ParameterHandles& parameters) : params (parameters) {}

    /** What one tick reads besides the parameters. */
    struct Inputs
    {
        const float* fieldV = nullptr; // the field's V, row-major
        int fieldWidth = 0;
        int fieldHeight = 0;
        float envelope = 0.0f;    // input envelope level, 0..1
        double hostBpm = 120.0;   // for tempo-synced scans
    };

    /** Evaluates probes, edges, scans, proximity and envelope in that order and
        publishes every source value and the fourteen sums. */
    void tick (const Inputs& inputs, const ScanTables& scans) noexcept;

    // Published values, all 0 until the first tick. Sums are unclamped.
    std::array<std::atomic<float>, TendraMod::numTargets> modSum {};
    std::array<std::atomic<float>, TendraMod::numProbes> probeValue {};
    std::array<std::atomic<float>, TendraMod::numEdges> edgeValue {};
    std::array<std::atomic<float>, TendraMod::numScans> scanValue {};
    std::array<std::atomic<float>, TendraMod::numScans> scanDotX {};
    std::array<std::atomic<float>, TendraMod::numScans> scanDotY {};
    std::atomic<float> proxValue { 0.0f };

    /** Each of the thirteen sources' share of the sums this tick (depth x value) and the
        target slot it went to; 0 and TendraMod::none for a source that routed nothing
        (target "None", an edge without a link, a scan without a path). Published with
        the sums, so the editor can say which source moves what. */
    std::array<std::atomic<float>, TendraMod::numSources> contribution {};
    std::array<std::atomic<int>, TendraMod::numSources> contributionTarget {};

    /** The thirteen source values in their fixed order (probes, edges, scans,
        proximity); the envelope, last, is the processor's. */
    float sourceValue (int source) const noexcept;

    /** Back to how construction left it: the memories below and every published value
        at 0, so the ticks that follow depend on nothing before (a restart of playback). */
    void restart() noexcept;

    // Memories that carry from tick to tick; reset only by restart.
    std::array<float, TendraMod::numProbes> probeSmoothed {};
    std::array<std::array<float, 16>, TendraMod::numEdges> edgeSamples {};
    std::array<double, TendraMod::numScans> scanPhase {};

private:
    /** One tick's sums and every source's share of them, published together at its end. */
    struct Routing
    {
        std::array<float, TendraMod::numTargets> sums {};
        std::array<float, TendraMod::numSources> amounts {};
        std::array<int, TendraMod::numSources> targets {};
    };

    void route (Routing&, int source, float value) const noexcept;
    float probe (const Inputs&, int n) noexcept;
    bool edge (const Inputs&, int n, float& value) noexcept;
    bool scan (const Inputs&, const ScanTables&, int n, float& value) noexcept;
    bool proximity (const std::array<bool, TendraMod::numScans>& usable, float& value) const noexcept;

    const ParameterHandles& params;
};
