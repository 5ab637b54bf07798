/*
 * Benchmarks the reaction-diffusion field: the full step, each compiled sweep variant, the
 * one-cell-at-a-time reference step, and what subnormal values cost after a spot of V is injected.
 * Every case starts from a field seeded with 1 and run 200 steps, so timings measure a developed
 * pattern rather than the seed. Per-cell figures come from a steady_clock start taken just before
 * the benchmark loop, divided by iterations times numCells.
 */
#include <benchmark/benchmark.h>

#include "field/FieldSweep.h"
#include "field/ReactionDiffusion.h"
#include "support/ReferenceSweep.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <chrono>

namespace
{
// Flush-to-zero stays on during the 200 warm-up steps so building the start state does not slow on
// subnormals. Each call seeds with 1, so every benchmark and both sides of the comparison start
// from fields built the same way.
ReactionDiffusion evolvedField()
{
    juce::ScopedNoDenormals noDenormals;
    ReactionDiffusion f;
    f.seed (1);
    for (int i = 0; i < 200; ++i)
        f.step();
    return f;
}

double nanosecondsPerCell (std::chrono::steady_clock::time_point start, benchmark::IterationCount iterations)
{
    const double ns = std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - start).count();
    // Zero iterations gives 0 instead of dividing by zero.
    return iterations > 0 ? ns / ((double) iterations * ReactionDiffusion::numCells) : 0.0;
}

template <typename Sweep>
double secondsFor (ReactionDiffusion& f, int iterations, Sweep&& sweep)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i)
        sweep (f);
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

// One field iteration. Reports ns per cell and, measured in the same run, how many
// times faster it is than the plain one-cell-at-a-time sweep.
void BM_FieldIteration (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    auto field = evolvedField();

    const auto start = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        field.step();
        benchmark::DoNotOptimize (field.v.data());
    }

    state.counters["ns_per_cell"] = nanosecondsPerCell (start, state.iterations());

    // The comparison uses two fresh fields and a fixed 400 steps each, independent of how many
    // iterations the timed loop ran, so fast and plain work on equal states.
    constexpr int compareIterations = 400;
    auto a = evolvedField();
    auto b = evolvedField();
    const double fast = secondsFor (a, compareIterations, [] (ReactionDiffusion& f) { f.step(); });
    const double plain = secondsFor (b, compareIterations, [] (ReactionDiffusion& f) { referenceStep (f); });
    state.counters["plain_ns_per_cell"] = plain * 1e9 / (compareIterations * (double) ReactionDiffusion::numCells);
    // A ratio of wall times: for example 0.8 s plain against 0.2 s fast reports 4.
    state.counters["speedup_vs_plain"] = plain / fast;
}
BENCHMARK (BM_FieldIteration);

// Each compiled instruction-set variant of the sweep this CPU can run, by its position
// in FieldSweep::variants() (widest first).
void BM_FieldSweepVariant (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    const auto variants = FieldSweep::variants();
    const auto index = (size_t) state.range (0);

    // An index past the end of the list or a variant this CPU cannot run is skipped. DenseRange
    // registers indices 0, 1 and 2.
    if (index >= (size_t) (variants.end() - variants.begin()) || ! variants.begin()[index].supported)
    {
        state.SkipWithError ("variant not compiled or not supported by this CPU");
        return;
    }

    const auto& variant = variants.begin()[index];
    state.SetLabel (variant.name);
    auto field = evolvedField();
    const auto start = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        variant.iterate (field.u.data(), field.v.data(), field.uNext.data(), field.vNext.data(), field.feed, field.kill);
        // iterate reads u and v and writes uNext and vNext; the swaps make the result the next
        // input, otherwise every iteration would recompute from the same state.
        field.u.swap (field.uNext);
        field.v.swap (field.vNext);
        benchmark::DoNotOptimize (field.v.data());
    }

    state.counters["ns_per_cell"] = nanosecondsPerCell (start, state.iterations());
}
BENCHMARK (BM_FieldSweepVariant)->DenseRange (0, 2);

void BM_PlainReferenceIteration (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    auto field = evolvedField();

    const auto start = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        referenceStep (field);
        benchmark::DoNotOptimize (field.v.data());
    }

    state.counters["ns_per_cell"] = nanosecondsPerCell (start, state.iterations());
}
BENCHMARK (BM_PlainReferenceIteration);

// A fresh spot leaves many cells subnormal for a few hundred iterations. This runs the
// 250 iterations after a spot with and without flush-to-zero (argument 1 = guard on).
void BM_IterationsAfterSpot (benchmark::State& state)
{
    const bool guard = state.range (0) != 0;
    auto start = evolvedField();

    // A cone of V like a note injection, centred in the field.
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx)
        {
            const float d = std::sqrt ((float) (dx * dx + dy * dy));
            if (d <= 8.0f)
            {
                // Row 48 + dy, column 64 + dx, so only cells within radius 8 of column 64, row 48
                // change.
                const size_t cell = (size_t) ((48 + dy) * ReactionDiffusion::width + 64 + dx);
                // Adds 0.85 at the centre, falling linearly to 0 at radius 8, capped at 1: at d =
                // 4 it adds 0.425.
                start.v[cell] = std::min (1.0f, start.v[cell] + (1.0f - d / 8.0f) * 0.85f);
            }
        }

    for (auto _ : state)
    {
        // The copy is untimed, so each round times only the 250 steps from the same spot.
        state.PauseTiming();
        auto field = start;
        state.ResumeTiming();

        if (guard)
        {
            // Flush-to-zero covers just this block's 250 steps and is restored when it ends.
            juce::ScopedNoDenormals noDenormals;
            for (int i = 0; i < 250; ++i)
                field.step();
        }
        else
        {
            // Turns denormal support back on for this thread, so these steps run on subnormal
            // values.
            juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);
            for (int i = 0; i < 250; ++i)
                field.step();
        }

        benchmark::DoNotOptimize (field.v.data());
    }
}
BENCHMARK (BM_IterationsAfterSpot)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
}
