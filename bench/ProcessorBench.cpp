#include <benchmark/benchmark.h>

#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"
#include "support/FullPatch.h"
#include "support/TestTransport.h"

#include <juce_events/juce_events.h>

#include <array>
#include <chrono>

namespace
{
double fractionOfRealTime (std::chrono::steady_clock::time_point start, benchmark::IterationCount iterations, double audioSecondsPerIteration)
{
    const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    return iterations > 0 ? seconds / ((double) iterations * audioSecondsPerIteration) : 0.0;
}

// One control tick at flow 1: six field iterations and every source.
void BM_ControlTick (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::ScopedNoDenormals noDenormals;
    TendraAudioProcessor processor;
    FullPatch::routeEverySource (processor);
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
    FullPatch::routeEverySource (processor);
    FullPatch::enableEveryStage (processor);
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

// The block in which the host starts playing with "Restart on Play" on, after a stopped
// block of noise: the field seeded again, the grain rings turned, the fades begun, and
// the block itself. Only the starting block is timed.
void BM_PlaybackStartBlock (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TendraAudioProcessor processor;
    FullPatch::routeEverySource (processor);
    FullPatch::enableEveryStage (processor);
    processor.setParam (ParamId::restartOnPlay, 1.0f);
    TestTransport transport;
    processor.setPlayHead (&transport);
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> noise (2, 512), buffer (2, 512);
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            noise.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        state.PauseTiming();
        transport.playing = false;
        buffer.makeCopyOf (noise, true);
        processor.processBlock (buffer, midi);
        transport.playing = true;
        buffer.makeCopyOf (noise, true);
        state.ResumeTiming();

        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    processor.setPlayHead (nullptr);
}
BENCHMARK (BM_PlaybackStartBlock)->Unit (benchmark::kMicrosecond);
}

namespace
{
// As BM_ProcessBlock, but before every block one of the switches flips (the five
// modules and the level match in turn), so every block carries a fade or two.
void BM_ProcessBlockWhileSwitching (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TendraAudioProcessor processor;
    FullPatch::routeEverySource (processor);
    FullPatch::enableEveryStage (processor);
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> noise (2, 512), buffer (2, 512);
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            noise.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

    const char* switches[] { ParamId::filterEnable, ParamId::grainEnable, ParamId::shiftEnable,
                             ParamId::spaceEnable, ParamId::stereoEnable, ParamId::autoGain };
    std::array<bool, std::size (switches)> on {};
    on.fill (true);
    size_t next = 0;
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        state.PauseTiming();
        on[next] = ! on[next];
        processor.setParam (switches[next], on[next] ? 1.0f : 0.0f);
        next = (next + 1) % std::size (switches);
        buffer.makeCopyOf (noise, true);
        state.ResumeTiming();

        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
}
BENCHMARK (BM_ProcessBlockWhileSwitching)->Unit (benchmark::kMicrosecond);
}
