#include <benchmark/benchmark.h>

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Targets on this machine: the whole window painted at scale 1 in at most 8 ms; the
// panel's 66 ms tick well under 1 ms.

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
}

BENCHMARK (BM_EditorPaintScale1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorPaintScale1_5)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PanelTimerTick)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
