#include <benchmark/benchmark.h>

#include "processor/PluginProcessor.h"
#include "support/StateHelpers.h"

#include <juce_events/juce_events.h>

// Goal: a full patch history (100 steps) under 16 MB. Each step here holds three long
// scan paths and new captures: in one slot (a capture, the most one action brings but a
// load), or in both (every step a load of another patch with two snapshots of its own),
// where the memory bound keeps fewer steps.
namespace
{
void BM_PatchHistoryFull (benchmark::State& state)
{
    const int newSlotsPerStep = (int) state.range (0);
    juce::ScopedJuceInitialiser_GUI gui;
    TendraAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    juce::Random random (3);

    for (auto _ : state)
    {
        for (int step = 0; step < PatchHistory::maxSteps + 20; ++step)
        {
            for (int slot = 0; slot < newSlotsPerStep; ++slot)
                StateHelpers::captureConstant (p, (step + slot) % 2, random.nextFloat(), random.nextFloat());

            for (int n = 0; n < 3; ++n)
            {
                std::vector<ScanPoint> path;
                for (int j = 0; j < 200; ++j)
                    path.push_back ({ random.nextFloat(), random.nextFloat() });
                p.setScanPath (n, std::move (path));
            }

            const PatchAction action (p, "step");
        }
    }

    state.counters["steps"] = p.getHistory().numUndoSteps();
    state.counters["megabytes"] = (double) p.getHistory().memoryBytes() / (1024.0 * 1024.0);
}
}

BENCHMARK (BM_PatchHistoryFull)->Unit (benchmark::kMillisecond)->Iterations (1)->Arg (1)->Arg (2);
