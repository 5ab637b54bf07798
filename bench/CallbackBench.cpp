#include <benchmark/benchmark.h>

#include "processor/PluginProcessor.h"
#include "support/FullPatch.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
// Twenty seconds of audio through the full patch (every source routed, every stage on,
// notes painting the field, every source leaving as control changes) in callbacks of a
// host's small buffer, each callback timed on its own. Reports the 99th percentile, the
// largest and the mean callback as a share of the buffer's period: what a host running
// many plug-ins at this buffer size has to leave room for. Arguments: sample rate, block.
void BM_WorstCallbacks (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const double rate = (double) state.range (0);
    const int block = (int) state.range (1);
    const int callbacks = (int) (20.0 * rate) / block;
    const double period = block / rate;

    std::vector<double> seconds;
    seconds.reserve ((size_t) callbacks);
    double p99 = 0.0, worst = 0.0, mean = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        TendraAudioProcessor processor;
        FullPatch::everything (processor);
        processor.setRateAndBufferSizeDetails (rate, block);
        processor.prepareToPlay (rate, block);

        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        juce::Random random (3);
        seconds.clear();
        state.ResumeTiming();

        for (int c = 0; c < callbacks; ++c)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block; ++i)
                    buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

            // A note every quarter of a second, somewhere in its callback.
            midi.clear();
            const int notePeriod = (int) (rate / 4.0) / block;
            if (c % notePeriod == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + random.nextInt (40), (juce::uint8) (60 + random.nextInt (60))),
                               random.nextInt (block));

            const auto start = std::chrono::steady_clock::now();
            processor.processBlock (buffer, midi);
            seconds.push_back (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        state.PauseTiming();
        std::sort (seconds.begin(), seconds.end());
        p99 = seconds[(size_t) ((double) (seconds.size() - 1) * 0.99)];
        worst = seconds.back();
        double total = 0.0;
        for (double s : seconds)
            total += s;
        mean = total / (double) seconds.size();
        state.ResumeTiming();
    }

    state.counters["p99_of_period"] = p99 / period;
    state.counters["max_of_period"] = worst / period;
    state.counters["mean_of_period"] = mean / period;
}
BENCHMARK (BM_WorstCallbacks)->Args ({ 96000, 64 })->Args ({ 48000, 32 })->Iterations (1)->Unit (benchmark::kMillisecond);
}
