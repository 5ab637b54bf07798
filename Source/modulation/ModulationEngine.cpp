/*
 * Runs one control tick of the modulation network and publishes its results through relaxed
 * atomics. tick evaluates each probe, edge and scan, then proximity, then the envelope. Each value
 * goes through route into a local Routing, and contributions and sums are stored only after every
 * source has been routed. proximity reads the scan dots that scan stored earlier in the same tick,
 * so scans must run first. Probe smoothing, edge sample memory and scan phase carry from tick to
 * tick, and only restart clears them.
 */
#include "modulation/ModulationEngine.h"

#include <algorithm>
#include <cmath>

#include "modulation/FieldSampling.h"
#include "modulation/ModulationSources.h"

namespace
{
constexpr float probeGain = 2.2f;
constexpr float probeSmoothing = 0.35f;
constexpr int samplesPerEdge = 16;
constexpr float edgeAverageGain = 2.2f;
constexpr float edgeContrastGain = 3.0f;
constexpr float edgeFlowGain = 10.0f;
constexpr float scanGain = 2.2f;

float clamp01 (float x) noexcept { return std::clamp (x, 0.0f, 1.0f); }

float sampleAt (const ModulationEngine::Inputs& in, float x, float y) noexcept
{
    return FieldSampling::sample (in.fieldV, in.fieldWidth, in.fieldHeight, x, y);
}

void store (std::atomic<float>& published, float value) noexcept
{
    published.store (value, std::memory_order_relaxed);
}
}

void ModulationEngine::route (Routing& routing, int source, float value) const noexcept
{
    // Target 0 and any choice at or past numTargets route nothing. The source's amount and target
    // then keep the Routing's zero-initialised values.
    const int target = params.whole (ModulationSources::targetIndex (source));

    if (target < 1 || target >= TendraMod::numTargets)
        return;

    // The amount is added into the target's sum, so several sources aimed at one target
    // accumulate. The signed depth lets one source cancel another.
    const float amount = params.plain (ModulationSources::depthIndex (source)) * value;
    routing.sums[(size_t) target] += amount;
    routing.amounts[(size_t) source] = amount;
    routing.targets[(size_t) source] = target;
}

float ModulationEngine::probe (const Inputs& in, int n) noexcept
{
    // After the gain of 2.2 and the clamp, any V of about 0.455 or more reads as 1.
    const float raw = clamp01 (sampleAt (in, params.plain (ParamIndex::probeX (n)), params.plain (ParamIndex::probeY (n))) * probeGain);
    auto& smoothed = probeSmoothed[(size_t) n];
    // One-pole smoothing moves 35% of the way toward raw each tick. From 0 toward a steady 1 it
    // reads 0.35, then 0.5775, then about 0.725.
    smoothed += (raw - smoothed) * probeSmoothing;
    store (probeValue[(size_t) n], smoothed);
    return smoothed;
}

bool ModulationEngine::edge (const Inputs& in, int n, float& value) noexcept
{
    int a = 0, b = 0;

    // An "Off" link or an out-of-range choice publishes 0 and returns false, so tick skips routing
    // this edge.
    if (! TendraMod::connToPair (params.whole (ParamIndex::edgeConn (n)), a, b))
    {
        store (edgeValue[(size_t) n], 0.0f);
        return false;
    }

    const ScanPoint start { params.plain (ParamIndex::probeX (a)), params.plain (ParamIndex::probeY (a)) };
    const ScanPoint end { params.plain (ParamIndex::probeX (b)), params.plain (ParamIndex::probeY (b)) };
    const ScanPoint control = FieldSampling::edgeControlPoint (start, end, params.plain (ParamIndex::edgeBend (n)));

    // highest and lowest start far outside any sampled value, so the first sample sets both.
    float sum = 0.0f, highest = -1e9f, lowest = 1e9f, change = 0.0f;
    auto& memory = edgeSamples[(size_t) n];

    for (int j = 0; j < samplesPerEdge; ++j)
    {
        // t runs from 0 to 1 inclusive in 15 steps, so the first and last samples fall exactly on
        // the two probes.
        const auto p = FieldSampling::quadraticPoint (start, control, end, (float) j / (float) (samplesPerEdge - 1));
        const float s = sampleAt (in, p.x, p.y);
        sum += s;
        highest = std::max (highest, s);
        lowest = std::min (lowest, s);
        // Flow compares each sample with the sample taken at the same t on the previous tick.
        // After restart that memory is 0, so the first flow is the mean absolute V.
        change += std::abs (s - memory[(size_t) j]);
        memory[(size_t) j] = s;
    }

    switch (params.whole (ParamIndex::edgeRead (n)))
    {
        // Read mode 0 is the average, 1 the spread between highest and lowest, and any other value
        // flow.
        case 0:  value = sum / (float) samplesPerEdge * edgeAverageGain; break;
        case 1:  value = (highest - lowest) * edgeContrastGain; break;
        default: value = change / (float) samplesPerEdge * edgeFlowGain; break;
    }

    value = clamp01 (value);
    store (edgeValue[(size_t) n], value);
    return true;
}

bool ModulationEngine::scan (const Inputs& in, const ScanTables& tables, int n, float& value) noexcept
{
    auto& phase = scanPhase[(size_t) n];

    // Speed in cycles per second; a cycle runs from the path's start to its end and back.
    const double speed = params.isOn (ParamIndex::scanSync (n))
                           ? in.hostBpm / (TendraMod::divisionBeats (params.whole (ParamIndex::scanDiv (n))) * 60.0)
                           : (double) params.plain (ParamIndex::scanRate (n));

    // A scan without a usable table keeps its phase and dot position.
    if (tables.activeCount (n) < 2)
    {
        store (scanValue[(size_t) n], 0.0f);
        return false;
    }

    // The phase advances by speed / 60 cycles per tick. For example, a synced 1/4 at 120 bpm gives
    // speed 120 / 60 = 2, which adds 0.0333 per tick, so a cycle takes 30 ticks.
    double next = phase + speed / 60.0;
    next -= std::floor (next);
    // The phase folds into a position that goes out and back. Phase 0.25 and phase 0.75 both give
    // 0.5, and phase 0.5 gives 1, the path's end.
    const double pingPong = next < 0.5 ? 2.0 * next : 2.0 - 2.0 * next;

    const auto reading = tables.read (n, pingPong);

    if (! reading.consistent || reading.count < 2)
    {
        // Cleared while we looked, or two rewrites overlapped the read: publish
        // nothing new this tick, keep the phase where it was.
        store (scanValue[(size_t) n], 0.0f);
        return false;
    }

    // The phase is committed only after a good read, so a failed tick retries the same position on
    // the next tick.
    phase = next;
    value = clamp01 (sampleAt (in, reading.dot.x, reading.dot.y) * scanGain);
    store (scanValue[(size_t) n], value);
    store (scanDotX[(size_t) n], reading.dot.x);
    store (scanDotY[(size_t) n], reading.dot.y);
    return true;
}

bool ModulationEngine::proximity (const std::array<bool, TendraMod::numScans>& usable, float& value) const noexcept
{
    int a = 0, b = 0;

    // Proximity needs both scans of the pair to have read successfully this tick. Otherwise it
    // returns false and tick publishes a closeness of 0.
    if (! TendraMod::proxPairToScans (params.whole (ParamIndex::proxPair), a, b) || ! usable[(size_t) a] || ! usable[(size_t) b])
        return false;

    const float dx = scanDotX[(size_t) a].load (std::memory_order_relaxed) - scanDotX[(size_t) b].load (std::memory_order_relaxed);
    const float dy = scanDotY[(size_t) a].load (std::memory_order_relaxed) - scanDotY[(size_t) b].load (std::memory_order_relaxed);
    // The floor of 0.01 keeps the division finite. For example, dots 0.1 apart with a range of 0.2
    // give 0.5, and any distance of range or more gives 0.
    const float range = std::max (params.plain (ParamIndex::proxRange), 0.01f);
    value = clamp01 (1.0f - std::sqrt (dx * dx + dy * dy) / range);
    return true;
}

void ModulationEngine::tick (const Inputs& in, const ScanTables& tables) noexcept
{
    using namespace TendraMod;
    // A fresh, zeroed Routing each tick keeps sums and shares from carrying over between ticks.
    Routing routing {};

    for (int n = 0; n < numProbes; ++n)
        route (routing, ModulationSources::probe (n), probe (in, n));

    for (int n = 0; n < numEdges; ++n)
    {
        float value = 0.0f;
        if (edge (in, n, value))
            route (routing, ModulationSources::edge (n), value);
    }

    std::array<bool, numScans> usable {};

    for (int n = 0; n < numScans; ++n)
    {
        float value = 0.0f;
        usable[(size_t) n] = scan (in, tables, n, value);
        if (usable[(size_t) n])
            route (routing, ModulationSources::scan (n), value);
    }

    float closeness = 0.0f;
    const bool hasProximity = proximity (usable, closeness);
    // proxValue is published even when proximity is unavailable, as 0.
    store (proxValue, closeness);
    if (hasProximity)
        route (routing, ModulationSources::proximity, closeness);

    // The envelope is always routed, using the level the caller supplied.
    route (routing, ModulationSources::envelope, in.envelope);

    // Shares and targets are stored only after every source has routed. A source that routed
    // nothing this tick therefore publishes a share of 0.
    for (size_t s = 0; s < routing.amounts.size(); ++s)
    {
        store (contribution[s], routing.amounts[s]);
        contributionTarget[s].store (routing.targets[s], std::memory_order_relaxed);
    }

    for (size_t i = 0; i < routing.sums.size(); ++i)
        store (modSum[i], routing.sums[i]);
}

void ModulationEngine::restart() noexcept
{
    probeSmoothed.fill (0.0f);
    edgeSamples = {};
    scanPhase.fill (0.0);

    // The arrays are grouped by type, since each initializer list of pointers needs one element
    // type. Probe and edge arrays share a type, and the three scan arrays share another.
    for (auto* values : { &probeValue, &edgeValue })
        for (auto& value : *values)
            store (value, 0.0f);

    for (auto* values : { &scanValue, &scanDotX, &scanDotY })
        for (auto& value : *values)
            store (value, 0.0f);

    store (proxValue, 0.0f);

    for (size_t s = 0; s < contribution.size(); ++s)
    {
        store (contribution[s], 0.0f);
        contributionTarget[s].store (TendraMod::none, std::memory_order_relaxed);
    }

    for (auto& sum : modSum)
        store (sum, 0.0f);
}

float ModulationEngine::sourceValue (int source) const noexcept
{
    using ModulationSources::Family;
    // Only the probe, edge and scan families read their own arrays. Every other family falls
    // through to proxValue.
    const auto [family, n] = ModulationSources::member (source);

    switch (family)
    {
        case Family::probe: return probeValue[(size_t) n].load (std::memory_order_relaxed);
        case Family::edge:  return edgeValue[(size_t) n].load (std::memory_order_relaxed);
        case Family::scan:  return scanValue[(size_t) n].load (std::memory_order_relaxed);
        default:            break;
    }

    return proxValue.load (std::memory_order_relaxed);
}
