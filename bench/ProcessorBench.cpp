#include <benchmark/benchmark.h>

#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"
#include "support/FullPatch.h"
#include "support/TestTransport.h"

#include <juce_events/juce_events.h>

#include <array>
#include <chrono>
#include <functional>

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

/** A processor with every source routed and every stage on, prepared for 512-sample
    stereo blocks at 48 kHz (after before, if given), and a block of noise to feed it. */
struct FullChain
{
    explicit FullChain (const std::function<void (TendraAudioProcessor&)>& before = {})
    {
        FullPatch::routeEverySource (processor);
        FullPatch::enableEveryStage (processor);
        if (before)
            before (processor);
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);

        juce::Random random (1);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                noise.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);
    }

    /** One block of the noise through the processor. */
    void process()
    {
        buffer.makeCopyOf (noise, true);
        processor.processBlock (buffer, midi);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    TendraAudioProcessor processor;
    juce::AudioBuffer<float> noise { 2, 512 }, buffer { 2, 512 };
    juce::MidiBuffer midi;
};

// processBlock at 48 kHz with 512-sample stereo blocks, every source routed and every
// stage on. Reports the fraction of one core's real time it takes.
void BM_ProcessBlock (benchmark::State& state)
{
    FullChain chain;
    const auto start = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        chain.process();
        benchmark::DoNotOptimize (chain.buffer.getReadPointer (0));
    }

    state.counters["fraction_of_realtime"] = fractionOfRealTime (start, state.iterations(), 512.0 / 48000.0);
}
BENCHMARK (BM_ProcessBlock)->Unit (benchmark::kMicrosecond);

// The block in which the host starts playing with "Restart on Play" on, after a stopped
// block of noise: the field seeded again, the grain rings turned, the fades begun, and
// the block itself. Only the starting block is timed.
void BM_PlaybackStartBlock (benchmark::State& state)
{
    TestTransport transport;
    FullChain chain ([&transport] (TendraAudioProcessor& p)
    {
        p.setParam (ParamId::restartOnPlay, 1.0f);
        p.setPlayHead (&transport);
    });

    for (auto _ : state)
    {
        state.PauseTiming();
        transport.playing = false;
        chain.process();
        transport.playing = true;
        chain.buffer.makeCopyOf (chain.noise, true);
        state.ResumeTiming();

        chain.processor.processBlock (chain.buffer, chain.midi);
        benchmark::DoNotOptimize (chain.buffer.getReadPointer (0));
    }

    chain.processor.setPlayHead (nullptr);
}
BENCHMARK (BM_PlaybackStartBlock)->Unit (benchmark::kMicrosecond);

// As BM_ProcessBlock, but before every block one of the switches flips (the five
// modules and the level match in turn), so every block carries a fade or two.
void BM_ProcessBlockWhileSwitching (benchmark::State& state)
{
    FullChain chain;
    const char* switches[] { ParamId::filterEnable, ParamId::grainEnable, ParamId::shiftEnable,
                             ParamId::spaceEnable, ParamId::stereoEnable, ParamId::autoGain };
    std::array<bool, std::size (switches)> on {};
    on.fill (true);
    size_t next = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        on[next] = ! on[next];
        chain.processor.setParam (switches[next], on[next] ? 1.0f : 0.0f);
        next = (next + 1) % std::size (switches);
        chain.buffer.makeCopyOf (chain.noise, true);
        state.ResumeTiming();

        chain.processor.processBlock (chain.buffer, chain.midi);
        benchmark::DoNotOptimize (chain.buffer.getReadPointer (0));
    }
}
BENCHMARK (BM_ProcessBlockWhileSwitching)->Unit (benchmark::kMicrosecond);
}
