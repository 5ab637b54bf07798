#include <benchmark/benchmark.h>

#include "dsp/FreqShifter.h"
#include "dsp/GrainCloud.h"
#include "dsp/MultiFilter.h"
#include "dsp/OnsetDetector.h"
#include "dsp/ReverbDelay.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Each effect stage alone, then all four in series, on 512-sample stereo blocks at
// 48 kHz with typical settings applied every block (as the processor does).
// fraction_of_realtime = CPU time / audio time: the share of one core the stage needs,
// printed with SI prefixes ("392u" is 0.000392, i.e. 0.04 % of a core).

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int channels = 2;

struct FilterSetup
{
    MultiFilter stage;
    void configure() { stage.setParams (1500.0f, MultiFilter::resonanceToQ (0.15f), 0.3f); }
};

struct GrainSetup
{
    GrainCloud stage;
    void configure() { stage.setParams (60.0f, 0.5f, 0.3f, 0.5f); }
};

struct ShifterSetup
{
    FreqShifter stage;
    void configure() { stage.setParams (120.0, 1.0f); }
};

struct SpaceSetup
{
    ReverbDelay stage;
    void configure() { stage.setParams (ReverbDelay::delayTimeMs (false, 350.0f, 3.0f, 120.0), 0.35f, 0.25f, 0.5f, 0.25f); }
};

struct ChainSetup
{
    FilterSetup filter;
    GrainSetup grains;
    ShifterSetup shifter;
    SpaceSetup space;

    void prepare()
    {
        filter.stage.prepare (rate, channels);
        grains.stage.prepare (rate, channels);
        shifter.stage.prepare (rate, channels);
        space.stage.prepare (rate, channels);
    }

    void run (juce::AudioBuffer<float>& b)
    {
        filter.configure();
        filter.stage.process (b);
        grains.configure();
        grains.stage.process (b);
        shifter.configure();
        shifter.stage.process (b);
        space.configure();
        space.stage.process (b);
    }
};

// "Audio Paints" listening to every block: the cost it adds in front of the chain, which
// must stay a small share of it (measured: about a seventh of the four stages' time).
struct OnsetSetup
{
    OnsetDetector stage;
};

template <typename Setup>
void prepare (Setup& s) { s.stage.prepare (rate, channels); }
void prepare (ChainSetup& s) { s.prepare(); }

template <typename Setup>
void run (Setup& s, juce::AudioBuffer<float>& b)
{
    s.configure();
    s.stage.process (b);
}
void run (ChainSetup& s, juce::AudioBuffer<float>& b) { s.run (b); }

void run (OnsetSetup& s, juce::AudioBuffer<float>& b)
{
    OnsetDetector::Onsets found;
    s.stage.process (b, channels, 2.0f, found);
    benchmark::DoNotOptimize (found.count);
}

template <typename Setup>
void BM_Stage (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;

    // Two seconds of noise to draw blocks from, so every block sees fresh input.
    constexpr int sourceLength = 2 * 48000;
    juce::AudioBuffer<float> source (channels, sourceLength);
    juce::Random noise (1);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < sourceLength; ++i)
            source.setSample (c, i, noise.nextFloat() * 0.5f - 0.25f);

    auto setup = std::make_unique<Setup>();
    prepare (*setup);
    juce::AudioBuffer<float> buffer (channels, blockSize);
    int offset = 0;

    for (auto _ : state)
    {
        for (int c = 0; c < channels; ++c)
            buffer.copyFrom (c, 0, source, c, offset, blockSize);
        offset = (offset + blockSize) % (sourceLength - blockSize);

        run (*setup, buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const double audioSeconds = (double) state.iterations() * blockSize / rate;
    state.counters["fraction_of_realtime"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_TEMPLATE (BM_Stage, FilterSetup)->Name ("BM_MultiFilter")->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_Stage, GrainSetup)->Name ("BM_GrainCloud")->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_Stage, ShifterSetup)->Name ("BM_FreqShifter")->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_Stage, SpaceSetup)->Name ("BM_ReverbDelay")->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_Stage, ChainSetup)->Name ("BM_AllFourStages")->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_Stage, OnsetSetup)->Name ("BM_OnsetDetector")->Unit (benchmark::kMicrosecond);
}
