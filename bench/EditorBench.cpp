#include <benchmark/benchmark.h>

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "modulation/TendraMod.h"
#include "state/ParameterIds.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Targets on this machine: the whole window painted at scale 1 in at most 8 ms; the
// panel's 66 ms tick well under 1 ms, at most 0.2 ms with every target moving.

namespace
{
// The whole window, backdrop and every visible control, painted into an image the
// size of the window at the given scale. The field view paints too.
void paintWindow (benchmark::State& state, float scale)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TendraAudioProcessor processor;
    TendraAudioProcessorEditor editor (processor);
    editor.setSize ((int) (920 * scale), (int) (600 * scale));
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (460, 300));
    }
}

void BM_EditorPaintScale1 (benchmark::State& state) { paintWindow (state, 1.0f); }
void BM_EditorPaintScale1_5 (benchmark::State& state) { paintWindow (state, 1.5f); }

// One tick of the panel's timer. Steady: nothing to change. Flipping: the delay's sync
// and a snapshot flag change before every tick, so a swap and a button repaint follow.
void BM_PanelTimerTick (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TendraAudioProcessor processor;
    TendraAudioProcessorEditor editor (processor);
    auto& content = editor.getContent();
    content.setTab (2);
    const bool flipping = state.range (0) != 0;
    bool on = false;

    for (auto _ : state)
    {
        if (flipping)
        {
            on = ! on;
            processor.apvts.getRawParameterValue (ParamId::delaySync)->store (on ? 1.0f : 0.0f);
            processor.field.hasSnap[0].store (on);
        }

        content.timerCallback();
    }
}

// One tick of the panel's timer while every target moves: each tick the sums and the
// values the stages took change (as the audio thread publishes them), so every
// modulated control and the volume bar repaint, and a hovered probe keeps its target
// outlined. Target: at most 0.2 ms at scale 1.
void BM_PanelTimerTickModulated (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TendraAudioProcessor processor;
    TendraAudioProcessorEditor editor (processor);
    auto& content = editor.getContent();
    content.setHoveredSource (0);
    float phase = 0.0f;

    for (auto _ : state)
    {
        phase = phase > 0.5f ? 0.0f : phase + 0.01f;

        for (int t = TendraMod::none + 1; t < TendraMod::numTargets; ++t)
        {
            processor.modulation.modSum[(size_t) t].store (0.1f + phase);
            processor.appliedModulation.publish (t, 0.2f + phase + 0.01f * (float) t);
        }

        content.timerCallback();
    }
}

// The whole window at scale 1 with every modulated control showing its line.
void BM_EditorPaintScale1Modulated (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TendraAudioProcessor processor;
    TendraAudioProcessorEditor editor (processor);

    for (int t = TendraMod::none + 1; t < TendraMod::numTargets; ++t)
    {
        processor.modulation.modSum[(size_t) t].store (0.2f);
        processor.appliedModulation.publish (t, 0.8f);
    }

    editor.getContent().timerCallback();
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (460, 300));
    }
}
}

BENCHMARK (BM_EditorPaintScale1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorPaintScale1_5)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PanelTimerTick)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PanelTimerTickModulated)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EditorPaintScale1Modulated)->Unit (benchmark::kMillisecond);
