/*
 * Times one full frame of the field display: a timer update plus painting the whole component into
 * an off-screen image, on a processor grown into a busy patch. Frames are drawn at the 584 × 396
 * layout size, scaled by the benchmark argument.
 */
#include <benchmark/benchmark.h>

#include "editor/FieldView.h"
#include "processor/PluginProcessor.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

#include <juce_events/juce_events.h>

#include <cmath>

namespace
{
// A busy frame: a grown pattern, four probes, four linked and bent edges, three drawn
// paths (a loop, a zigzag, a long wobbly stroke), proximity on, 16 live ripples.
void setUpBusyField (TendraAudioProcessor& p)
{
    juce::ScopedNoDenormals noDenormals;
    p.setParam (ParamId::flow, 1.0f);

    for (int e = 0; e < 4; ++e)
    {
        // Each edge takes the value linkP1P2 + e, so the four edges get four consecutive choices
        // starting from it, with bends alternating 0.5 and -0.4.
        p.setParam (ParamId::edgeConn (e), TendraMod::linkP1P2 + e);
        p.setParam (ParamId::edgeBend (e), e % 2 == 0 ? 0.5f : -0.4f);
    }

    std::vector<ScanPoint> loop, zigzag, wobble;
    for (int j = 0; j < 48; ++j)
    {
        // 6.2831855 is 2π; j stops at 47, so 48 points go round a circle of radius 0.16 at (0.35,
        // 0.5) without repeating the first.
        const float a = 6.2831855f * (float) j / 48.0f;
        loop.push_back ({ 0.35f + 0.16f * std::cos (a), 0.5f + 0.16f * std::sin (a) });
    }
    for (int j = 0; j < 30; ++j)
        zigzag.push_back ({ 0.1f + 0.8f * (float) j / 29.0f, j % 2 == 0 ? 0.2f : 0.4f });
    for (int j = 0; j < 120; ++j)
        wobble.push_back ({ 0.55f + 0.35f * (float) j / 119.0f, 0.7f + 0.08f * std::sin ((float) j * 0.4f) });

    p.setScanPath (0, loop);
    p.setScanPath (1, zigzag);
    p.setScanPath (2, wobble);
    p.setParam (ParamId::proxPair, TendraMod::proximityS1S2);
    p.setParam (ParamId::proxRange, 1.0f);

    p.prepareToPlay (48000.0, 512);
    for (int tick = 0; tick < 900; ++tick) // 15 seconds of growth; sources and dots published
        p.stepAndModulate();
}

void BM_FieldViewFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TendraAudioProcessor processor;
    setUpBusyField (processor);

    FieldView view (processor);
    view.setBounds (0, 0, 584, 396);

    // Argument 100 or 150 gives scale 1.0 or 1.5, a canvas of 584 × 396 or 876 × 594.
    const float scale = (float) state.range (0) / 100.0f;
    juce::Image canvas (juce::Image::ARGB, juce::roundToInt (584 * scale), juce::roundToInt (396 * scale), true);
    int injections = 0;

    auto frame = [&]
    {
        // A note on every frame keeps 16 ripples of every age alive.
        processor.injectX = (float) (injections % 16) / 16.0f;
        processor.injectY = 0.5f;
        processor.injectCount = ++injections;
        view.timerCallback();

        juce::Graphics g (canvas);
        // A new Graphics each frame; the transform stretches the 584 × 396 layout over the larger
        // canvas.
        g.addTransform (juce::AffineTransform::scale (scale));
        view.paintEntireComponent (g, false);
    };

    // Twenty untimed frames fill the ripple list before measuring.
    for (int i = 0; i < 20; ++i)
        frame();

    for (auto _ : state)
    {
        frame();
        benchmark::DoNotOptimize (canvas.getPixelData());
    }

    state.counters["ripples"] = (double) view.getRipples().size();
}
BENCHMARK (BM_FieldViewFrame)->Arg (100)->Arg (150)->Unit (benchmark::kMillisecond);
}
