#include <benchmark/benchmark.h>

#include "PluginProcessor.h"

#include <juce_events/juce_events.h>

namespace
{
// processBlock at 48 kHz with 512-sample stereo blocks. Reports the fraction of real
// time one core spends on it.
void BM_ProcessBlock (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TendraAudioProcessor processor;
    processor.setParam ("flow", 1.0f);
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random noise (1);

    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (ch, i, noise.nextFloat() * 0.5f - 0.25f);

        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const double audioSeconds = (double) state.iterations() * 512.0 / 48000.0;
    state.counters["fraction_of_realtime"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_ProcessBlock)->Unit (benchmark::kMicrosecond);
}
