#include <benchmark/benchmark.h>

#include "processor/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <chrono>

namespace
{
double fractionOfRealTime (std::chrono::steady_clock::time_point start, benchmark::IterationCount iterations, double audioSecondsPerIteration)
{
    const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    return iterations > 0 ? seconds / ((double) iterations * audioSecondsPerIteration) : 0.0;
}

// Every source linked and routed: four probes, four edges in all three read modes,
// three scans on drawn paths (one synced), proximity and the envelope.
void routeEverySource (TendraAudioProcessor& p)
{
    p.setParam ("flow", 1.0f);

    for (int n = 0; n < 4; ++n)
    {
        p.setParam ("p" + juce::String (n) + "target", (float) (1 + n));
        p.setParam ("p" + juce::String (n) + "depth", 0.5f);
        p.setParam ("e" + juce::String (n) + "conn", (float) (1 + n));
        p.setParam ("e" + juce::String (n) + "read", (float) (n % 3));
        p.setParam ("e" + juce::String (n) + "bend", 0.4f);
        p.setParam ("e" + juce::String (n) + "target", (float) (5 + n));
    }

    for (int n = 0; n < 3; ++n)
    {
        p.setScanPath (n, { { 0.1f, 0.2f }, { 0.8f, 0.3f }, { 0.5f, 0.9f }, { 0.2f, 0.6f } });
        p.setParam ("s" + juce::String (n) + "target", (float) (9 + n));
    }

    p.setParam ("s2sync", 1.0f);
    p.setParam ("proxPair", 1.0f);
    p.setParam ("proxTarget", 12.0f);
    p.setParam ("envTarget", 13.0f);
}

void enableEveryStage (TendraAudioProcessor& p)
{
    for (auto* id : { "filterEnable", "grainEnable", "shiftEnable", "spaceEnable", "stereoEnable", "autoGain" })
        p.setParam (id, 1.0f);
    p.setParam ("grainMix", 0.5f);
    p.setParam ("shiftHz", 80.0f);
    p.setParam ("mix", 0.8f);
}

// One control tick at flow 1: six field iterations and every source.
void BM_ControlTick (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::ScopedNoDenormals noDenormals;
    TendraAudioProcessor processor;
    routeEverySource (processor);
    processor.prepareToPlay (48000.0, 512);

    for (auto _ : state)
        processor.stepAndModulate();
}
BENCHMARK (BM_ControlTick)->Unit (benchmark::kMicrosecond);

// processBlock at 48 kHz with 512-sample stereo blocks, every source routed and every
// stage on. Reports the fraction of one core's real time it takes.
void BM_ProcessBlock (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TendraAudioProcessor processor;
    routeEverySource (processor);
    enableEveryStage (processor);
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> noise (2, 512), buffer (2, 512);
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            noise.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

    juce::MidiBuffer midi;
    const auto start = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        buffer.makeCopyOf (noise, true);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["fraction_of_realtime"] = fractionOfRealTime (start, state.iterations(), 512.0 / 48000.0);
}
BENCHMARK (BM_ProcessBlock)->Unit (benchmark::kMicrosecond);
}
